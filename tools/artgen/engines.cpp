// Backgrounds of the engine dials (one per quantity, shared by both engines)
// and of the trim, flap and slip indicators.
#include <cstdio>
#include <string>
#include <vector>

#include "gauges/scales.h"
#include "tools/artgen/draw.h"

namespace {
using namespace art;

// Every engine dial is 104 by 104 with its needle at (51,52).
constexpr double ecx = 51, ecy = 52;

// A dial's scale from the needle's scale in gauges/scales.h, so that the marks
// lie where the host turns the needle.
template <std::size_t N>
Scale scale_of(const ScalePoint (&points)[N], double cx = ecx, double cy = ecy, double r = 44) {
  return Scale::from_table(cx, cy, r, std::span<const ScalePoint>(points));
}

std::string label(double v, double divisor) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%g", v / divisor);
  return buf;
}

void engine_case(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, ecx, ecy, 47, 52);
  dial_face(c, ecx, ecy, 47);
}

struct Band {
  double from, to;
  Rgb colour;
};

// The marks and numbers of one scale, with colour bands inside the marks and
// red limit lines.
struct DialSpec {
  double minor, major;
  std::vector<double> numbers;
  double divisor;
  std::vector<Band> bands;
  std::vector<double> red_lines;
  double r_marks = 44, r_numbers = 31, number_size = 9;
};

void dial_scale(Canvas& c, Scale s, const DialSpec& d) {
  s.r = d.r_marks;
  for (const Band& b : d.bands) scale_band(c, s, b.from, b.to, d.r_marks - 5, 3, b.colour);
  scale_marks(c, s, d.minor, 4, 1);
  scale_marks(c, s, d.major, 8, 1.8);
  for (double v : d.red_lines) scale_line(c, s, v, d.r_marks - 10, d.r_marks + 1, 2.5, red);
  for (double v : d.numbers) {
    double a = s.angle(v);
    text(c, dial_x(s.cx, d.r_numbers, a), dial_y(s.cy, d.r_numbers, a), label(v, d.divisor),
         Font::sans_bold, d.number_size, mark_white);
  }
}

void captions(Canvas& c, const char* name, const char* unit, double y = 68) {
  text(c, ecx, y, name, Font::sans_bold, 7, mark_white);
  if (unit[0]) text(c, ecx, y + 9, unit, Font::sans, 6, mark_white);
}

void draw_trq(Canvas& c) {
  engine_case(c);
  Scale s = scale_of(trq_torque_scale);
  dial_scale(c, s, {5, 20, {0, 20, 40, 60, 80, 100, 120}, 1, {{0, 100, green}}, {120}});
  captions(c, "TORQUE", "%");
}

void draw_tgt(Canvas& c) {
  engine_case(c);
  Scale s = scale_of(tgt_temp_scale);
  DialSpec d{50, 100, {0, 2, 4, 6, 7, 8, 9, 10}, 1, {{400, 765, green}, {765, 800, amber}}, {800}};
  for (double& n : d.numbers) n *= 100;
  d.divisor = 100;
  Scale fine = s;
  dial_scale(c, s, d);
  fine.v0 = 600, fine.v1 = 900;
  fine.r = 44;
  scale_marks(c, fine, 10, 3, 0.8);
  // Above the needle's hub.
  text(c, ecx, 33, "TGT", Font::sans_bold, 7, mark_white);
  text(c, ecx, 41, "\xC2\xB0" "C x100", Font::sans, 5.5, mark_white);
  window(c, 29, 69, 45, 20);
}

void draw_rpm(Canvas& c) {
  engine_case(c);
  Scale s = scale_of(rpm_engine_scale);
  dial_scale(c, s, {5, 10, {0, 20, 40, 60, 80, 100}, 1, {{60, 100, green}}, {104}});
  captions(c, "RPM", "%", 66);
}

void draw_prop(Canvas& c) {
  engine_case(c);
  Scale s = scale_of(prop_rpm_scale);
  dial_scale(c, s, {100, 400, {0, 400, 800, 1100, 1200, 1300, 1400, 1500}, 100,
                    {{1100, 1400, green}}, {1420}});
  Scale fine = s;
  fine.v0 = 1100, fine.v1 = 1500;
  fine.r = 44;
  scale_marks(c, fine, 20, 3, 0.8);
  captions(c, "PROP", "RPM x100");
}

void draw_ff(Canvas& c) {
  engine_case(c);
  Scale s = scale_of(ff_flow_scale);
  dial_scale(c, s, {20, 100, {0, 200, 400, 600, 800, 1000}, 100, {}, {}});
  captions(c, "FUEL FLOW", "PPH x100");
}

void draw_fq(Canvas& c) {
  engine_case(c);
  Scale s = scale_of(fq_quantity_scale);
  dial_scale(c, s, {100, 500, {0, 1000, 2000, 3000}, 100, {{0, 200, amber}}, {}});
  captions(c, "FUEL QTY", "LBS x100", 62);
}

// The oil dials: pressure on the upper arc, temperature on the lower, each
// numbered every 100 to keep the numbers apart.
void oil_dial(Canvas& c, const char* name, double temp_top, std::vector<double> temp_numbers) {
  engine_case(c);
  Scale press = scale_of(oil_press_scale, ecx, ecy, 40);
  Scale temp = scale_of(oil_temp_scale, ecx, ecy, 40);
  DialSpec dp{10, 50, {0, 100, 200}, 1, {{60, 160, green}}, {}};
  dp.r_marks = 42, dp.r_numbers = 29, dp.number_size = 7;
  dial_scale(c, press, dp);
  temp.v1 = temp_top;
  DialSpec dt{10, 50, std::move(temp_numbers), 1, {{0, std::min(temp_top, 110.0), green}}, {}};
  dt.r_marks = 42, dt.r_numbers = 29, dt.number_size = 7;
  dial_scale(c, temp, dt);
  text(c, ecx, 37, "PSI", Font::sans_bold, 5.5, mark_white);
  text(c, ecx, 67, "\xC2\xB0" "C", Font::sans_bold, 5.5, mark_white);
  text(c, 16, 52, name, Font::sans_bold, 5.5, mark_white, Align::left);
}

void draw_oil(Canvas& c) { oil_dial(c, "OIL", 150, {-50, 50, 150}); }
void draw_poil(Canvas& c) { oil_dial(c, "PROP", 100, {0, 100}); }

// CTRS: MAIN and STBY pitch scales, two ROLL arcs, the YAW scale.
void draw_ctrs(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  // Pitch scales: the pointers' 0 lies 5 pixels below their position, +-45 pixels.
  for (int side = 0; side < 2; ++side) {
    double x = side == 0 ? 33 : 141;  // the scale line, the pointer outside it
    double dir = side == 0 ? 1 : -1;  // ticks point inward, away from the pointer
    line(c, x, 10, x, 100, mark_white, 1.5);
    for (int i = -4; i <= 4; ++i) {
      double y = 55 + i * 11.25;
      line(c, x, y, x + dir * (i == 0 ? 5 : 3.5), y, mark_white, i == 0 ? 2 : 1);
    }
    text(c, x + dir * 8.5, 55, "0", Font::sans_bold, 5.5, legend_white);
    text(c, x + dir * 9, 14, "UP", Font::sans_bold, 5, legend_white);
    text(c, x + dir * 9, 96, "DN", Font::sans_bold, 5, legend_white);
    // The legend stands inboard of the scale, clear of the pointer at full travel.
    text(c, x + dir * 11, 5, side == 0 ? "MAIN" : "STBY", Font::sans_bold, 6, legend_white);
    text_turned(c, side == 0 ? 8 : 169, 55, side == 0 ? -90 : 90, "PITCH", Font::sans_bold, 6,
                legend_white);
  }
  // Roll arcs, each read by the pointer that reaches across from the far pivot;
  // the marks lie under the pointer's tip.
  Scale left = scale_of(ctrs_roll_left_scale, 104, 56, 53);
  Scale right = scale_of(ctrs_roll_right_scale, 72, 56, 53);
  for (const Scale& s : {left, right}) {
    scale_marks(c, s, 10, 5, 1);
    scale_line(c, s, 0, s.r - 8, s.r, 2, mark_white);
  }
  text(c, 88, 20, "ROLL", Font::sans_bold, 6.5, legend_white);
  text(c, 66, 26, "R", Font::sans_bold, 5.5, legend_white);
  text(c, 66, 86, "L", Font::sans_bold, 5.5, legend_white);
  text(c, 110, 26, "L", Font::sans_bold, 5.5, legend_white);
  text(c, 110, 86, "R", Font::sans_bold, 5.5, legend_white);
  // Yaw: the pointer's centre at x 88, +-52 pixels.
  line(c, 36, 117, 140, 117, mark_white, 1.5);
  for (int i = -4; i <= 4; ++i) {
    double x = 88 + i * 13;
    line(c, x, 117, x, 117 - (i == 0 ? 8 : 5), mark_white, i == 0 ? 2 : 1);
  }
  text(c, 28, 117, "L", Font::sans_bold, 7, legend_white);
  text(c, 148, 117, "R", Font::sans_bold, 7, legend_white);
  text(c, 88, 133, "YAW", Font::sans_bold, 6.5, legend_white);
}

// FLAP: dial with the detent marks 0, 7, 15, 20 and 35 (tenths of a degree).
void draw_flap(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, 52, 52, 48, 52);
  dial_face(c, 52, 52, 48);
  Scale s = scale_of(flap_position_scale, 52, 52, 46);
  scale_marks(c, s, 10, 3, 0.8);
  for (double v : {0, 70, 150, 200, 350}) {
    scale_line(c, s, v, 36, 46, 2.2, mark_white);
    // Each number a little anticlockwise of its detent, so the needle resting
    // on the detent leaves it readable.
    double a = s.angle(v) - 13;
    text(c, dial_x(52, 27, a), dial_y(52, 27, a), label(v, 10), Font::sans_bold, 7.5, mark_white);
  }
}

// SLIP: the curved glass tube; the ball rides 14 pixels each way, 2 higher.
void draw_slip(Canvas& c) {
  fill(c, panel_grey);
  cairo_t* cr = c.cr();
  const double cx = 45, cy = -38, r = 50;  // the tube's curve through the ball's centres
  const double pi = 3.14159265358979;
  auto arc = [&](double width, Rgb colour) {
    set_colour(c, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, pi / 2 - 0.5, pi / 2 + 0.5);
    cairo_stroke(cr);
  };
  arc(22, {20, 21, 22});
  arc(18, {200, 205, 190});
  arc(14, {225, 228, 215});
  // The two wires marking the centre.
  line(c, 35.5, 2, 35.5, 23, dial_black, 1.5);
  line(c, 54.5, 2, 54.5, 23, dial_black, 1.5);
}

// ---- needles and covers ----
// A needle with a table is drawn pointing right from its pivot offset; the
// host turns it about that point at the dial centre.

constexpr Rgb needle_white{240, 240, 236};
constexpr Rgb hub_grey{70, 74, 78};
constexpr Rgb hub_dark{24, 26, 28};

// A tapered pointer from the pivot (px, py) out to x = tip, with a short tail
// and a round hub of radius `hub` over the pivot.
void pointer(Canvas& c, double px, double py, double tip, double half_width, double tail,
             double hub, Rgb colour = needle_white) {
  polygon(c, {px - tail, py - half_width, tip - 4, py - half_width * 0.45, tip, py,
              tip - 4, py + half_width * 0.45, px - tail, py + half_width},
          colour);
  circle(c, px, py, hub, hub_grey);
  ring(c, px, py, hub - 0.5, shade(hub_grey, 1.4), 1);
  circle(c, px, py, hub * 0.35, hub_dark);
}

// 10288: the white needle of the torque, temperature, RPM and propeller dials,
// pivot (11,11), its tip on the marks 42 pixels out.
void draw_dial_needle(Canvas& c) { pointer(c, 11, 11, 53, 2.6, 6, 7); }

// 10368: the fuel flow needle, pivot (11,11), a wider white blade.
void draw_ff_needle(Canvas& c) { pointer(c, 11, 11, 53, 3.4, 7, 7); }

// 10384's needle 12288: the fuel quantity needle, pivot (10,10), tip 42 out.
void draw_fq_needle(Canvas& c) { pointer(c, 10, 10, 52, 2.8, 6, 6.5); }

// 12320: the short oil needle, pivot (4,4), its tip on the arcs 33 pixels out;
// the cover hides its root.
void draw_oil_needle(Canvas& c) {
  polygon(c, {0, 2.5, 33, 3.4, 37, 4, 33, 4.6, 0, 5.5}, needle_white);
}

// 12336: the bar between the two oil arcs, with the hub over both pivots.
void draw_oil_cover(Canvas& c) {
  rounded_rect(c, ecx - 19, ecy - 3.5, 38, 7, 3, hub_grey);
  line(c, ecx - 18, ecy - 3, ecx + 18, ecy - 3, shade(hub_grey, 1.4), 1);
  circle(c, ecx, ecy, 7, hub_grey);
  ring(c, ecx, ecy, 6.5, shade(hub_grey, 1.4), 1);
  circle(c, ecx, ecy, 2.5, hub_dark);
}

// ---- CTRS pointers ----

// 12384: main pitch pointer, its point to the right on the MAIN scale; the
// middle of its 10-pixel height is the trim value.
void draw_ctrs_pitch_main(Canvas& c) { polygon(c, {0, 1, 7, 1, 13, 5, 7, 9, 0, 9}, needle_white); }
// 12400: standby pitch pointer, its point to the left on the STBY scale.
void draw_ctrs_pitch_stby(Canvas& c) { polygon(c, {13, 1, 6, 1, 0, 5, 6, 9, 13, 9}, needle_white); }
// 12416: yaw pointer, its point up on the YAW scale, centred across its 12 pixels.
void draw_ctrs_yaw(Canvas& c) { polygon(c, {6, 0, 11, 6, 11, 11, 1, 11, 1, 6}, needle_white); }
// 12432: roll pointer, pivot (2,6), reaching 53 pixels across to the far arc.
void draw_ctrs_roll(Canvas& c) {
  polygon(c, {0, 5, 47, 5, 47, 3, 55, 6, 47, 9, 47, 7, 0, 7}, needle_white);
}
// 12544: the caps over the two roll pivots at (72,56) and (104,56).
void draw_ctrs_cover(Canvas& c) {
  for (double x : {72.0, 104.0}) {
    circle(c, x, 56, 5, hub_grey);
    ring(c, x, 56, 4.5, shade(hub_grey, 1.4), 1);
    circle(c, x, 56, 1.6, hub_dark);
  }
}

// ---- FLAP ----

// 12576: flap needle, pivot (5,6), its tip on the detent marks 43 out.
void draw_flap_needle(Canvas& c) { pointer(c, 5, 6, 48, 2.6, 4, 5); }

// 12592: the cover: the hub, the legend FLAPS and a wing section with its flap
// lowered, over the upper left of the dial, which the needle never sweeps.
void draw_flap_cover(Canvas& c) {
  text(c, 36, 24, "FLAPS", Font::sans_bold, 9, mark_white);
  cairo_t* cr = c.cr();
  set_colour(c, legend_white);
  // The aerofoil: round leading edge at x 13, thickest a quarter back, thin at 40.
  cairo_move_to(cr, 40, 40);
  cairo_curve_to(cr, 30, 36.5, 20, 34.5, 15, 36.5);
  cairo_curve_to(cr, 12, 37.8, 12, 40.8, 15, 41.6);
  cairo_curve_to(cr, 22, 42.6, 32, 41.8, 40, 41.2);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The flap, hinged under the trailing edge and turned down.
  cairo_move_to(cr, 41, 40.6);
  cairo_curve_to(cr, 43, 39.8, 44.5, 40.5, 48, 44.5);
  cairo_line_to(cr, 47.2, 45.3);
  cairo_curve_to(cr, 44, 43, 42.5, 42.6, 41, 42.2);
  cairo_close_path(cr);
  cairo_fill(cr);
  circle(c, 52, 52, 7, hub_grey);
  ring(c, 52, 52, 6.5, shade(hub_grey, 1.4), 1);
  circle(c, 52, 52, 2.5, hub_dark);
}

// ---- SLIP ----

// 12624: the ball, 16 by 16, its centre on the tube's curve at (45,12).
void draw_slip_ball(Canvas& c) {
  circle(c, 8, 8, 7, {10, 10, 12});
  circle(c, 5.5, 5.5, 2, {90, 92, 96});
}

const Register engines{{
    {10272, 104, 104, draw_trq, "TRQ1/TRQ2 background: torque dial 0 to 120 percent, red at 120"},
    {10304, 104, 104, draw_tgt, "TGT1/TGT2 background: temperature dial 0 to 10 hundreds, readout window"},
    {10320, 104, 104, draw_rpm, "RPM1/RPM2 background: engine RPM dial 0 to 110 percent"},
    {10336, 104, 104, draw_prop, "PROP1/PROP2 background: propeller RPM dial 0 to 15 hundreds"},
    {10352, 104, 104, draw_ff, "FF1/FF2 background: fuel flow dial 0 to 10 hundreds"},
    {10384, 104, 104, draw_fq, "FQ1/FQ2 background: fuel quantity dial 0 to beyond 30 hundreds"},
    {12304, 104, 104, draw_oil, "OIL1/OIL2 background: pressure 0 to 200 above, temperature -50 to 150 below"},
    {12352, 104, 104, draw_poil, "POIL1/POIL2 background: the same arcs, temperature to 100"},
    {12368, 177, 140, draw_ctrs, "CTRS background: MAIN and STBY pitch, ROLL arcs, YAW scale"},
    {12560, 105, 105, draw_flap, "FLAP background: dial with detents 0, 7, 15, 20, 35"},
    {12608, 91, 26, draw_slip, "SLIP background: curved glass tube"},

    {10288, 56, 22, draw_dial_needle, "TRQ, TGT, RPM and PROP needle, pivot (11,11)", keyed},
    {10368, 56, 22, draw_ff_needle, "FF needle, pivot (11,11)", keyed},
    {12288, 54, 20, draw_fq_needle, "FQ needle, pivot (10,10)", keyed},
    {12320, 38, 8, draw_oil_needle, "OIL and POIL needle, pivot (4,4)", keyed},
    {12336, 104, 104, draw_oil_cover, "OIL and POIL cover: bar between the arcs, hub", keyed},
    {12384, 14, 10, draw_ctrs_pitch_main, "CTRS main pitch-trim pointer", keyed},
    {12400, 14, 10, draw_ctrs_pitch_stby, "CTRS standby pitch-trim pointer", keyed},
    {12416, 12, 12, draw_ctrs_yaw, "CTRS yaw-trim pointer", keyed},
    {12432, 56, 12, draw_ctrs_roll, "CTRS roll-trim pointer, pivot (2,6)", keyed},
    {12544, 177, 140, draw_ctrs_cover, "CTRS cover over the two roll pivots", keyed},
    {12576, 50, 12, draw_flap_needle, "FLAP needle, pivot (5,6)", keyed},
    {12592, 105, 105, draw_flap_cover, "FLAP cover: FLAPS legend, wing section, hub", keyed},
    {12624, 16, 16, draw_slip_ball, "SLIP ball", keyed},
}};

}  // namespace
