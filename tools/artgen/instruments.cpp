// The flight and standby instruments: altimeters, vertical speed, standby
// attitude and airspeed, RMI, course indicator and clock, with their drums and
// windows, needles, hands, pointers, cards, bars, flags, the RA ring and the
// attitude sphere with its mask.
//
// Positions follow the element records. A needle with a table is drawn
// pointing right from its pivot offset; a needle without one (the RMI and NAV
// cards and pointers, the TO/FROM arrow) is drawn as it stands at 0 degrees. A
// drum strip's cells are as high as its window, so that its value's range
// moves it by one cell per 100.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "gauges/scales.h"
#include "tools/artgen/draw.h"

namespace {
using namespace art;

constexpr double pi = 3.14159265358979323846;

constexpr Rgb flag_red{205, 25, 25};
constexpr Rgb drum_face{22, 23, 25};
constexpr Rgb hub_grey{70, 72, 76};
constexpr Rgb sweep_orange{240, 110, 40};
constexpr Rgb lubber_yellow{250, 210, 30};

std::string num(double v) { return std::to_string(int(v)); }

// A dial scale through a needle's scale of gauges/scales.h (values rising), so
// that the marks lie where the host turns the needle: each step turns the
// shorter way, and a step of exactly half a turn clockwise, as the host turns
// the needle, so a scale that closes the circle goes once round (the clock's
// 6 to 12 is such a step; Scale::from_table would take it back).
template <std::size_t N>
Scale scale_of(double cx, double cy, double r, const ScalePoint (&points)[N]) {
  Scale s{cx, cy, r, points[0].value, points[N - 1].value, 0, 0};
  double previous_raw = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const double raw = std::atan2(points[i].at.x - cx, cy - points[i].at.y) * 180.0 / pi;
    double deg = raw;
    if (i > 0) {
      double step = std::remainder(raw - previous_raw, 360.0);
      if (step <= -180.0) step += 360.0;
      deg = s.table.back().second + step;
    }
    previous_raw = raw;
    s.table.emplace_back(points[i].value, deg);
  }
  s.a0 = s.table.front().second;
  s.a1 = s.table.back().second;
  return s;
}

// The case around a round dial: panel grey corners, a bevelled ring, the face.
void round_case(Canvas& c, double cx, double cy, double r_face, double r_case) {
  fill(c, panel_grey);
  round_bezel(c, cx, cy, r_face, r_case);
  dial_face(c, cx, cy, r_face);
}

// A red instrument flag filling its bitmap, one or two lines of white text.
void flag(Canvas& c, const char* line1, const char* line2 = nullptr, double size = 7) {
  rect(c, 0, 0, c.width(), c.height(), flag_red);
  rect_outline(c, 0, 0, c.width(), c.height(), shade(flag_red, 0.6), 1);
  const double mx = c.width() / 2.0, my = c.height() / 2.0;
  if (line2 == nullptr) {
    text(c, mx, my, line1, Font::sans_bold, size, mark_white);
  } else {
    text(c, mx, my - size * 0.6, line1, Font::sans_bold, size, mark_white);
    text(c, mx, my + size * 0.6, line2, Font::sans_bold, size, mark_white);
  }
}

// A dial needle pointing right from its pivot (px, py): a white blade ending in
// a point at `tip`, a short tail and a grey hub.
void blade(Canvas& c, double px, double py, double tip, double half, double tail, double hub,
           Rgb colour = mark_white) {
  polygon(c,
          {px - tail, py - half, tip - 2.5 * half, py - half, tip, py, tip - 2.5 * half, py + half,
           px - tail, py + half},
          colour);
  circle(c, px, py, hub, hub_grey);
  circle(c, px, py, hub * 0.45, shade(hub_grey, 1.6));
}

// ---- drums ----

// A drum window: a 1-pixel frame with a shadow row at the top and bottom; the
// rest is open (key black) for the strip to show through.
void drum_window(Canvas& c) {
  const double w = c.width(), h = c.height();
  rect_outline(c, 0, 0, w, h, panel_light, 1);
  rect(c, 1, 1, w - 2, 1, {12, 12, 13});
  rect(c, 1, h - 2, w - 2, 1, {12, 12, 13});
}

// Diagonal white stripes on the drum face in one cell: the flag shown below
// ten thousand feet.
void hatched_cell(Canvas& c, double top, double h) {
  const double w = c.width();
  cairo_save(c.cr());
  cairo_rectangle(c.cr(), 2, top + 3, w - 4, h - 6);
  cairo_clip(c.cr());
  for (double x = -h; x < w + h; x += 6) line(c, x, top + h, x + h, top, mark_white, 2.5);
  cairo_restore(c.cr());
}

// A strip of 11 cells of height `cell`, labelled from the top: the labels of
// `label(i)`, or the hatched flag where it answers an empty text.
template <typename Label>
void drum(Canvas& c, double cell, double size, Label label) {
  fill(c, drum_face);
  for (int i = 0; i <= 10; ++i) {
    const std::string s = label(i);
    const double top = i * cell;
    if (s.empty()) {
      hatched_cell(c, top, cell);
    } else {
      text(c, c.width() / 2.0, top + cell / 2, s, Font::sans_bold, size, mark_white);
    }
  }
}

// Hundreds: 000, 900, 800 ... 100, 000 from the top.
std::string hundreds_label(int i) {
  const int v = (1000 - 100 * i) % 1000;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", v);
  return buf;
}
// Thousands: 0, 9, 8 ... 1, 0.
std::string thousands_label(int i) { return num((10 - i) % 10); }
// Ten-thousands: the flag, 9, 8 ... 1, the flag.
std::string ten_thousands_label(int i) { return i == 0 || i == 10 ? "" : num(10 - i); }

// ---- ALT and SALT ----

// The drum windows of one altimeter, in gauge pixels.
struct DrumWindow {
  double x, y, w, h;
};
constexpr DrumWindow alt_ten_thousands{48, 53, 22, 24};
constexpr DrumWindow alt_thousands{74, 53, 22, 24};
constexpr DrumWindow alt_hundreds{101, 49, 36, 32};
constexpr DrumWindow salt_ten_thousands{24, 35, 16, 18};
constexpr DrumWindow salt_thousands{42, 31, 16, 26};
constexpr DrumWindow salt_hundreds{60, 35, 26, 18};

// The recess a drum window sits in.
void recess(Canvas& c, DrumWindow d) { window(c, d.x, d.y, d.w, d.h); }

// Altimeter dial: 0 to 9 around, 20 ft marks.
template <std::size_t N>
void altimeter_face(Canvas& c, double cx, double cy, double r, double k,
                    const ScalePoint (&needle)[N]) {
  Scale s = scale_of(cx, cy, r, needle);
  scale_marks(c, s, 20, 5 * k, 1 * k);
  scale_marks(c, s, 100, 10 * k, 2 * k);
  for (int i = 0; i < 10; ++i) {
    double a = s.angle(i * 100);
    text(c, dial_x(cx, r - 16 * k, a), dial_y(cy, r - 16 * k, a), num(i), Font::sans_bold, 12 * k,
         mark_white);
  }
}

void draw_alt(Canvas& c) {
  round_case(c, 91, 92, 82, 91);
  altimeter_face(c, 91, 92, 80, 1.0, alt_needle_scale);
  recess(c, alt_ten_thousands);
  recess(c, alt_thousands);
  recess(c, alt_hundreds);
  window(c, 59, 118, 70, 20);
  text(c, 94, 144, "IN HG", Font::sans_bold, 6, mark_white);
  text(c, 91, 100, "ALT", Font::sans_bold, 7, mark_white);
  text(c, 91, 109, "FEET", Font::sans, 5, mark_white);
  // BARO knob at the lower right, under the two stepping halves.
  knob(c, 154, 161, 16);
  text(c, 154, 139, "BARO", Font::sans_bold, 6, legend_white);
}

void draw_salt(Canvas& c) {
  round_case(c, 61, 62, 56, 62);
  altimeter_face(c, 61, 62, 55, 0.6, salt_needle_scale);
  recess(c, salt_ten_thousands);
  recess(c, salt_thousands);
  recess(c, salt_hundreds);
  window(c, 39, 84, 45, 19);
  text(c, 61, 68, "ALT", Font::sans_bold, 5, mark_white);
  text(c, 61, 76, "IN HG", Font::sans, 4, mark_white);
}

void draw_alt_hundreds(Canvas& c) { drum(c, alt_hundreds.h, 13, hundreds_label); }
void draw_alt_thousands(Canvas& c) { drum(c, alt_thousands.h, 16, thousands_label); }
void draw_alt_ten_thousands(Canvas& c) { drum(c, alt_ten_thousands.h, 16, ten_thousands_label); }
void draw_salt_hundreds(Canvas& c) { drum(c, salt_hundreds.h, 9, hundreds_label); }
void draw_salt_thousands(Canvas& c) { drum(c, salt_thousands.h, 12, thousands_label); }
void draw_salt_ten_thousands(Canvas& c) { drum(c, salt_ten_thousands.h, 11, ten_thousands_label); }

// ALT needle: pivot (9,9), 70 px to the dial's 20 ft marks.
void draw_alt_needle(Canvas& c) { blade(c, 9, 9, 78, 2, 8, 6); }
// SALT needle: pivot (16,6), 51 px.
void draw_salt_needle(Canvas& c) { blade(c, 16, 6, 66, 1.5, 14, 4.5); }

void draw_off_flag(Canvas& c) { flag(c, "OFF"); }
void draw_small_off_flag(Canvas& c) { flag(c, "OFF", nullptr, 6); }

// ---- VS ----

constexpr double vs_cx = 89, vs_cy = 89;

// VERTICAL SPEED, 1000 FPM, .5 1 2 4 6 up and down; VSI and TCAS windows.
void draw_vs(Canvas& c) {
  round_case(c, vs_cx, vs_cy, 82, 89);
  Scale s = scale_of(vs_cx, vs_cy, 76, vs_needle_scale);
  // Finer marks where the scale is open: every 100 up to 2000, then every 500.
  Scale low = s, high = s;
  low.v0 = -2000, low.v1 = 2000;
  high.v0 = -6000, high.v1 = 6000;
  scale_marks(c, low, 100, 5, 1);
  scale_marks(c, low, 500, 10, 2);
  scale_marks(c, high, 1000, 10, 2);
  scale_marks(c, high, 500, 5, 1);
  struct Label {
    double v;
    const char* s;
  };
  static constexpr Label labels[] = {
      {0, "0"},     {500, ".5"},  {1000, "1"},  {2000, "2"},  {4000, "4"},  {6000, "6"},
      {-500, ".5"}, {-1000, "1"}, {-2000, "2"}, {-4000, "4"}, {-6000, "6"},
  };
  for (Label l : labels) {
    double a = s.angle(l.v);
    text(c, dial_x(vs_cx, 62, a), dial_y(vs_cy, 62, a), l.s, Font::sans_bold, 11, mark_white);
  }
  text(c, 60, 72, "UP", Font::sans_bold, 7, mark_white);
  text(c, 60, 106, "DN", Font::sans_bold, 7, mark_white);
  text(c, 89, 62, "VERTICAL SPEED", Font::sans_bold, 6, mark_white);
  text(c, 89, 118, "1000 FPM", Font::sans_bold, 6, mark_white);
  // The flag windows at the right: VSI over TCAS, and RA OFF below.
  window(c, 124, 56, 19, 20);
  window(c, 124, 84, 19, 12);
}

// The RA ring: 36 lamp dots around the dial's edge, 10 degrees apart.
constexpr double ring_r = 79.5;
void ra_ring(Canvas& c, bool climb_band) {
  for (int i = 0; i < 36; ++i) {
    const double a = 5 + 10 * i;  // degrees clockwise from 12 o'clock
    // Three dots over 1000 to 2000 ft/min: at 345, 355 and 5 degrees.
    const bool green_dot = climb_band && (i == 34 || i == 35 || i == 0);
    const Rgb k = green_dot ? green : red;
    circle(c, dial_x(vs_cx, ring_r, a), dial_y(vs_cy, ring_r, a), 2.2, shade(k, 0.55));
    circle(c, dial_x(vs_cx, ring_r, a), dial_y(vs_cy, ring_r, a), 1.5, k);
  }
}
void draw_vs_ring_red(Canvas& c) { ra_ring(c, false); }
void draw_vs_ring_green(Canvas& c) { ra_ring(c, true); }

void draw_vs_ra_off(Canvas& c) { flag(c, "RA", "OFF", 5); }

// VSI over TCAS, one red flag each, a dark seam between.
void draw_vs_flags(Canvas& c) {
  const double w = c.width(), h = c.height();
  rect(c, 0, 0, w, h / 2 - 0.5, flag_red);
  rect(c, 0, h / 2 + 0.5, w, h / 2 - 0.5, flag_red);
  text(c, w / 2, h / 4, "VSI", Font::sans_bold, 5.5, mark_white);
  text(c, w / 2, h * 3 / 4, "TCAS", Font::sans_bold, 5, mark_white);
}

// VS needle: pivot (9,10), 76 px to the dial points.
void draw_vs_needle(Canvas& c) { blade(c, 9, 10, 83, 2, 8, 7); }

// ---- SATT ----

// The case: bezel, black face, and the bank scale about the pointer's pivot
// (42,46), marks at 10, 20, 30, 45 and 60 degrees each way and an index at 0.
constexpr double satt_cx = 42, satt_cy = 43;
constexpr double bank_cx = 42, bank_cy = 46;
// The sphere's window about the texture centre (42,42).
constexpr double sphere_cx = 42, sphere_cy = 42, sphere_r = 28;

void satt_case(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, satt_cx, satt_cy, 40, 43);
  circle(c, satt_cx, satt_cy, 40, dial_black);
  Scale s = scale_of(bank_cx, bank_cy, 41, satt_bank_scale);
  for (double a : {-60.0, -30.0, 30.0, 60.0}) scale_line(c, s, a, 35, 41, 2, mark_white);
  for (double a : {-45.0, -20.0, -10.0, 10.0, 20.0, 45.0})
    scale_line(c, s, a, 37, 41, 1, mark_white);
  polygon(c, {bank_cx, bank_cy - 37, bank_cx - 3.5, bank_cy - 42, bank_cx + 3.5, bank_cy - 42},
          mark_white);
  text(c, satt_cx, 77, "STBY", Font::sans_bold, 4.5, mark_white);
}

void draw_satt(Canvas& c) {
  satt_case(c);
  circle(c, sphere_cx, sphere_cy, sphere_r, dial_black);
}

// The mask: the case again, drawn over the turned sphere, with the window
// open (key black) but for the fixed aircraft symbol.
void draw_satt_mask(Canvas& c) {
  satt_case(c);
  circle(c, sphere_cx, sphere_cy, sphere_r + 1, {30, 31, 33});
  circle(c, sphere_cx, sphere_cy, sphere_r, key_black);
  for (double side : {-1.0, 1.0})
    rect(c, side < 0 ? sphere_cx - 17 : sphere_cx + 6, sphere_cy - 1, 11, 2, lubber_yellow);
  polygon(c,
          {sphere_cx - 6, sphere_cy + 4, sphere_cx, sphere_cy - 1, sphere_cx + 6, sphere_cy + 4,
           sphere_cx + 4, sphere_cy + 4, sphere_cx, sphere_cy + 1, sphere_cx - 4, sphere_cy + 4},
          lubber_yellow);
}

// The sphere: 1 pixel per degree of pitch, sky above, ground below, lines every
// 5 degrees and longer lines numbered 1 to 8 (tens of degrees) each way. Big
// enough that the window stays covered at any bank with the pitch at its 45
// degree stop.
void draw_satt_sphere(Canvas& c) {
  const double w = c.width(), h = c.height(), mx = w / 2, my = h / 2;
  rect(c, 0, 0, w, my, sky_blue);
  rect(c, 0, my, w, h - my, ground_brown);
  line(c, 0, my, w, my, mark_white, 1);
  for (int deg = 5; deg <= 85; deg += 5) {
    for (double side : {-1.0, 1.0}) {
      const double y = my - side * deg;
      if (deg % 10 == 0) {
        line(c, mx - 8, y, mx + 8, y, mark_white, 0.8);
        const std::string label = num(deg / 10);
        text(c, mx - 12, y, label, Font::sans_bold, 4.5, mark_white);
        text(c, mx + 12, y, label, Font::sans_bold, 4.5, mark_white);
      } else {
        line(c, mx - 4, y, mx + 4, y, mark_white, 0.8);
      }
    }
  }
}

// The black image: pure key black, so its transparent flag leaves it undrawn.
void draw_all_key_black(Canvas&) {}

// Bank pointer: pivot (36,15), its point 37 px out at the scale's inner edge.
void draw_satt_bank_pointer(Canvas& c) { polygon(c, {73, 15, 65, 11, 65, 19}, mark_white); }

// ---- SASI ----

// Dial KNOTS, 40 to 300, on the needle's table.
void draw_sasi(Canvas& c) {
  round_case(c, 63, 63, 57, 63);
  Scale s = scale_of(63, 63, 54, sasi_speed_scale);
  Scale low = s, high = s;
  low.v0 = 40, low.v1 = 200;
  high.v0 = 200, high.v1 = 300;
  scale_marks(c, low, 10, 5, 1.2);
  scale_marks(c, low, 20, 8, 1.8);
  scale_marks(c, high, 10, 5, 1.2);
  scale_marks(c, high, 50, 8, 1.8);
  for (double v : {40, 60, 80, 100, 120, 140, 160, 180, 200, 250, 300}) {
    double a = s.angle(v);
    text(c, dial_x(63, 39, a), dial_y(63, 39, a), num(v), Font::sans_bold, 8, mark_white);
  }
  text(c, 63, 80, "KNOTS", Font::sans_bold, 7, mark_white);
}

// SASI needle: pivot (9,9), 50 px.
void draw_sasi_needle(Canvas& c) { blade(c, 9, 9, 60, 1.8, 7, 5.5); }

// ---- RMI ----

// Black face, white ring, the two ADF/VOR knobs at the bottom corners.
void draw_rmi(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, 84, 81, 79, 84);
  circle(c, 84, 81, 79, dial_black);
  ring(c, 84, 81, 77.5, mark_white, 1.5);
  for (int side = 0; side < 2; ++side) {
    double cx = side == 0 ? 16 : 150, cy = 150;
    knob(c, cx, cy, 12);
    text(c, cx + (side == 0 ? -6 : 6), 134 - 2, "ADF", Font::sans_bold, 5, legend_white);
    text(c, cx + (side == 0 ? 9 : -9), 140, "VOR", Font::sans_bold, 5, legend_white);
    // The pointer symbol of the knob: single bar at the left, double at the right.
    double sx = side == 0 ? 34 : 132;
    if (side == 0) {
      line(c, sx, 164, sx, 150, mark_white, 1.5);
    } else {
      line(c, sx - 2, 164, sx - 2, 150, mark_white, 1.2);
      line(c, sx + 2, 164, sx + 2, 150, mark_white, 1.2);
    }
    polygon(c, {sx, 146, sx - 3.5, 151, sx + 3.5, 151}, mark_white);
  }
}

// A compass card about the middle of its bitmap: marks every 5 degrees from
// `r` inward, and labels turned with the card, open (key black) inside.
void compass_card(Canvas& c, double r, double r_labels, const char* const labels[12], double size) {
  const double m = c.width() / 2.0;
  ring(c, m, m, r - 0.5, mark_white, 1);
  for (int deg = 0; deg < 360; deg += 5) {
    const double length = deg % 10 == 0 ? 8 : 4;
    line(c, dial_x(m, r, deg), dial_y(m, r, deg), dial_x(m, r - length, deg),
         dial_y(m, r - length, deg), mark_white, deg % 30 == 0 ? 1.6 : 1);
  }
  for (int i = 0; i < 12; ++i) {
    const double deg = i * 30;
    text_turned(c, dial_x(m, r_labels, deg), dial_y(m, r_labels, deg), deg, labels[i],
                Font::sans_bold, size, mark_white);
  }
}

// RMI card: 0, 3, 6 ... 33 about its pivot (76,76).
void draw_rmi_card(Canvas& c) {
  static const char* const labels[] = {"0",  "3",  "6",  "9",  "12", "15",
                                       "18", "21", "24", "27", "30", "33"};
  compass_card(c, 74, 61, labels, 10);
}

// Index triangles every 45 degrees over the card's marks, the largest at the top.
void draw_rmi_index(Canvas& c) {
  const double cx = 84, cy = 81;
  for (int i = 0; i < 8; ++i) {
    const double a = i * 45.0;
    const double tip = i == 0 ? 68 : 72, base = 79, half = i == 0 ? 5.0 : 3.0;
    const double t = a * pi / 180;
    const double ux = std::sin(t), uy = -std::cos(t);  // outward
    const double vx = std::cos(t), vy = std::sin(t);   // across
    polygon(c,
            {cx + ux * tip, cy + uy * tip, cx + ux * base + vx * half, cy + uy * base + vy * half,
             cx + ux * base - vx * half, cy + uy * base - vy * half},
            mark_white);
  }
}

// RMI pointers, upright at 0 degrees, pivot 56 px below the point: an arrowhead,
// one or two bars, and a split tail.
constexpr Rgb single_bar{80, 230, 90};
constexpr Rgb double_bar{250, 220, 60};
void rmi_pointer(Canvas& c, double px, bool two_bars, Rgb k) {
  const double py = 56, bottom = c.height() - 1;
  polygon(c, {px, 0, px - 6, 12, px + 6, 12}, k);
  if (two_bars) {
    line(c, px - 3, 11, px - 3, bottom - 8, k, 2);
    line(c, px + 3, 11, px + 3, bottom - 8, k, 2);
  } else {
    line(c, px, 11, px, bottom - 8, k, 2);
  }
  polygon(c, {px - 6, bottom, px, bottom - 10, px + 6, bottom}, k);
  circle(c, px, py, 4, hub_grey);
}
void draw_rmi_double_bar(Canvas& c) { rmi_pointer(c, 10, true, double_bar); }
void draw_rmi_single_bar(Canvas& c) { rmi_pointer(c, 8, false, single_bar); }

// ---- NAV ----

constexpr double nav_cx = 101, nav_cy = 92;

// Grey bezel around a black face, OBS knob at the lower left.
void draw_nav(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, nav_cx, nav_cy, 84, 92);
  circle(c, nav_cx, nav_cy, 84, dial_black);
  knob(c, 20, 172, 17);
  text(c, 20, 150, "OBS", Font::sans_bold, 6, legend_white);
  text(c, 101, 188, "COURSE", Font::sans_bold, 6, legend_white);
  screw(c, 186, 186, 3);
  screw(c, 186, 8, 3);
  screw(c, 8, 8, 3);
}

// The deviation scales: four dots each way across (9.8 px apart, 25.4 units
// of the deviation bar's x scale) and down (8.8 px, 25.4 units of the
// glide-slope bar's), a small ring at the centre; the yellow lubber triangle at
// the top; TO and FR beside the arrow's two places.
void draw_nav_scales(Canvas& c) {
  for (int i = 1; i <= 4; ++i) {
    for (double side : {-1.0, 1.0}) {
      ring(c, nav_cx + side * 9.8 * i, nav_cy, 1.8, mark_white, 1);
      ring(c, nav_cx, nav_cy + side * 8.8 * i, 1.8, mark_white, 1);
    }
  }
  ring(c, nav_cx, nav_cy, 4, mark_white, 1);
  polygon(c, {nav_cx, nav_cy - 77, nav_cx - 4.5, nav_cy - 84, nav_cx + 4.5, nav_cy - 84},
          lubber_yellow);
  text(c, 148, 70, "TO", Font::sans_bold, 6, mark_white);
  text(c, 148, 96, "FR", Font::sans_bold, 6, mark_white);
}

// TO/FROM arrowhead, 15 to 27 px right of its pivot (-15,12), pointing away.
void draw_nav_arrow(Canvas& c) { polygon(c, {0, 5, 12, 12, 0, 19}, mark_white); }

// Deviation bar: upright, 96 px about the middle of its 128-row bitmap.
void draw_nav_deviation_bar(Canvas& c) { rect(c, 0, 16, c.width(), 96, mark_white); }
// Glide-slope bar: across, 96 px about the middle of its 128 columns, centred
// 12 rows down (the face's centre row 92 at its position's 80).
void draw_nav_gs_bar(Canvas& c) { rect(c, 16, 10.5, 96, 3, mark_white); }

// Course card: N, 3, 6, E ... 33 about its pivot (79,79).
void draw_nav_card(Canvas& c) {
  static const char* const labels[] = {"N", "3",  "6",  "E", "12", "15",
                                       "S", "21", "24", "W", "30", "33"};
  compass_card(c, 76, 62, labels, 9);
}

// ---- CLK ----

// Black face, hours 1 to 12, outer seconds scale 5 to 60, button top right,
// knob lower left.
void draw_clk(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, 44, 38, 36, 40);
  dial_face(c, 44, 38, 36);
  Scale s = scale_of(44, 38, 34, clk_minute_scale);
  scale_marks(c, s, 1, 2, 0.7);
  scale_marks(c, s, 5, 4, 1.3);
  for (int sec = 5; sec <= 60; sec += 5) {
    double a = s.angle(sec);
    text(c, dial_x(44, 27.5, a), dial_y(38, 27.5, a), num(sec), Font::sans, 4.2, mark_white);
  }
  Scale hours = scale_of(44, 38, 20, clk_hour_scale);
  for (int h = 1; h <= 12; ++h) {
    double a = hours.angle(h);
    text(c, dial_x(44, 19, a), dial_y(38, 19, a), num(h), Font::sans_bold, 6.5, mark_white);
  }
  // Chronometer button, top right, and the set knob, lower left.
  rounded_rect(c, 65, 6, 11, 10, 2, {30, 31, 33});
  rounded_rect(c, 67, 8, 7, 6, 1.5, {150, 152, 156});
  knob(c, 9, 71, 8);
}

// Hands pointing right from their pivots.
void draw_clk_hour(Canvas& c) { blade(c, 2, 2, 18, 1.5, 0, 2); }
void draw_clk_minute(Canvas& c) { blade(c, 3, 4, 27, 1.5, 0, 3); }
// The sweep hand: a thin blade to the seconds scale and a counterweight tail.
void draw_clk_sweep(Canvas& c) {
  line(c, 5, 3.5, 45, 3.5, sweep_orange, 1);
  circle(c, 6, 3.5, 3, sweep_orange);
  circle(c, 17, 3.5, 2, sweep_orange);
}

const Register instruments{{
    {8960, 84, 84, draw_clk,
     "CLK background: black face, hours, seconds scale 5 to 60, button, knob"},
    {8976, 19, 5, draw_clk_hour, "CLK hour hand", keyed},
    {8992, 28, 8, draw_clk_minute, "CLK minute hand", keyed},
    {9008, 46, 7, draw_clk_sweep, "CLK sweep hand with its counterweight tail", keyed},
    {9024, 166, 166, draw_rmi, "RMI background: black face, white ring, ADF/VOR knobs"},
    {9040, 153, 153, draw_rmi_card, "RMI compass card, marked every 30 degrees", keyed},
    {9056, 17, 113, draw_rmi_single_bar, "RMI single-bar pointer", keyed},
    {9072, 21, 113, draw_rmi_double_bar, "RMI double-bar pointer", keyed},
    {9088, 166, 166, draw_rmi_index, "RMI index triangles every 45 degrees", keyed},
    {9104, 24, 12, draw_off_flag, "RMI OFF flag"},
    {9472, 194, 194, draw_nav, "NAV background: grey bezel, black face, OBS knob"},
    {9488, 159, 159, draw_nav_card, "NAV course card N, 3, 6, E ... 33", keyed},
    {9504, 194, 194, draw_nav_scales, "NAV deviation dot scales, lubber triangle, TO and FR",
     keyed},
    {9520, 3, 128, draw_nav_deviation_bar, "NAV course deviation bar", keyed},
    {9536, 128, 24, draw_nav_gs_bar, "NAV glide-slope bar", keyed},
    {9552, 13, 24, draw_nav_arrow, "NAV TO/FROM arrowhead", keyed},
    {9568, 24, 12, draw_off_flag, "NAV OFF flag"},
    {9728, 179, 179, draw_vs, "VS background: VERTICAL SPEED, 1000 FPM, VSI and TCAS windows"},
    {9744, 179, 179, draw_vs_ring_red, "VS RA ring, frame 0: the whole ring red", keyed},
    {9745, 179, 179, draw_vs_ring_green, "VS RA ring, frame 1: red with the green climb band",
     keyed},
    {9760, 19, 12, draw_vs_ra_off, "VS RA OFF flag"},
    {9776, 19, 20, draw_vs_flags, "VS VSI flag over TCAS flag"},
    {9792, 86, 20, draw_vs_needle, "VS needle", keyed},
    {9808, 184, 184, draw_alt, "ALT background: dial 0 to 9, drum windows, readout, BARO knob"},
    {9824, 36, 32 * 11, draw_alt_hundreds, "ALT hundreds drum: 000, 900 ... 100, 000"},
    {9825, 36, 32, drum_window, "ALT hundreds drum window", keyed},
    {9840, 22, 24 * 11, draw_alt_thousands, "ALT thousands drum: 0, 9 ... 1, 0"},
    {9841, 22, 24, drum_window, "ALT thousands drum window", keyed},
    {9856, 22, 24 * 11, draw_alt_ten_thousands, "ALT ten-thousands drum: flag, 9 ... 1, flag"},
    {9857, 22, 24, drum_window, "ALT ten-thousands drum window", keyed},
    {9872, 80, 18, draw_alt_needle, "ALT needle", keyed},
    {9984, 22, 12, draw_off_flag, "ALT OFF flag"},
    {10000, 124, 124, draw_salt, "SALT background: standby altimeter dial"},
    {10016, 26, 18 * 11, draw_salt_hundreds, "SALT hundreds drum: 000, 900 ... 100, 000"},
    {10017, 26, 18, drum_window, "SALT hundreds drum window", keyed},
    {10032, 16, 26 * 11, draw_salt_thousands, "SALT thousands drum: 0, 9 ... 1, 0"},
    {10033, 16, 26, drum_window, "SALT thousands drum window", keyed},
    {10048, 16, 18 * 11, draw_salt_ten_thousands, "SALT ten-thousands drum: flag, 9 ... 1, flag"},
    {10049, 16, 18, drum_window, "SALT ten-thousands drum window", keyed},
    {10064, 68, 12, draw_salt_needle, "SALT needle", keyed},
    {10080, 86, 86, draw_satt, "SATT background: circular bezel, bank scale at the top"},
    {10096, 100, 200, draw_satt_sphere, "SATT sphere: sky, ground, pitch lines 1 to 8 each way"},
    {10097, 86, 86, draw_satt_mask, "SATT sphere mask: the case with the window open", keyed},
    {10112, 20, 9, draw_small_off_flag, "SATT OFF flag"},
    {10128, 76, 30, draw_satt_bank_pointer, "SATT bank pointer", keyed},
    {10240, 127, 127, draw_sasi, "SASI background: dial KNOTS, 40 to 300"},
    {10256, 62, 18, draw_sasi_needle, "SASI needle", keyed},
    {13616, 86, 86, draw_all_key_black, "SATT black image: all key black, drawn transparently",
     keyed},
}};

}  // namespace
