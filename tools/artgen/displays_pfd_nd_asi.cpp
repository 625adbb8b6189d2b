// The pictures of the electronic flight displays and the airspeed indicator
// over their backgrounds: the PFD's attitude sphere, bank band and flight
// director with their windows, its annunciator frames, scales and pointers;
// the ND's rose, bug, course pointer, TO/FROM arrow and deviation bar with
// their masks, its scales, markers and legends; the ASI's needles and OFF flag.
//
// Positions follow the element records: a sprite's texture is drawn with its
// middle on the element's texture centre, so every texture here is square
// about its own middle; a needle with a table is drawn pointing right from its
// pivot offset.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tools/artgen/draw.h"

namespace {
using namespace art;

constexpr double pi = 3.14159265358979323846;

constexpr Rgb fd_magenta{230, 60, 220};
constexpr Rgb aircraft_yellow{250, 210, 30};
constexpr Rgb marker_blue{40, 130, 255};

// ---- PFD ----

// The attitude textures: 2.1 pixels per degree of pitch, big enough to cover
// the display's corners from the sphere's centre (77,53) at any bank with the
// pitch at its 45 degree stop.
constexpr int sphere_size = 420;
constexpr double sphere_mid = sphere_size / 2.0;
constexpr double px_per_deg = 2.1;

void sky_and_ground(Canvas& c) {
  rect(c, 0, 0, sphere_size, sphere_mid, sky_blue);
  rect(c, 0, sphere_mid, sphere_size, sphere_mid, ground_brown);
  line(c, 0, sphere_mid, sphere_size, sphere_mid, mark_white, 1);
}

// Sky above, ground below, the ladder every 5 degrees labelled every 10 up to 40.
void draw_pfd_sphere(Canvas& c) {
  sky_and_ground(c);
  for (int deg = -40; deg <= 40; deg += 5) {
    if (deg == 0) continue;
    const double y = sphere_mid - deg * px_per_deg;
    const bool ten = deg % 10 == 0;
    const double half = ten ? 15 : 7;
    line(c, sphere_mid - half, y, sphere_mid + half, y, mark_white, 1);
    if (ten) {
      const std::string label = std::to_string(std::abs(deg));
      text(c, sphere_mid - half - 7, y, label, Font::sans_bold, 6, mark_white);
      text(c, sphere_mid + half + 7, y, label, Font::sans_bold, 6, mark_white);
    }
  }
}

// Seen through the top band: sky and ground without the ladder.
void draw_pfd_band_texture(Canvas& c) { sky_and_ground(c); }

// The bank scale about the bank pointer's pivot (83,64), radius 52.
constexpr double bank_cx = 83, bank_cy = 64, bank_r = 52;

void bank_tick(Canvas& c, double deg, double length) {
  const double a = deg * pi / 180;
  line(c, bank_cx + bank_r * std::sin(a), bank_cy - bank_r * std::cos(a),
       bank_cx + (bank_r + length) * std::sin(a), bank_cy - (bank_r + length) * std::cos(a),
       mark_white, 1.5);
}

// The sphere's window: open (key black) but for the aircraft symbol, the
// fast/slow scale, the horizon marks and the 60 degree bank marks.
void draw_pfd_sphere_window(Canvas& c) {
  // Aircraft symbol about the sphere's centre (77,53).
  const double cx = 77, cy = 53;
  for (double side : {-1.0, 1.0}) {
    polygon(c, {cx + side * 10, cy - 1.5, cx + side * 30, cy - 1.5, cx + side * 30, cy + 1.5,
                cx + side * 13, cy + 1.5, cx + side * 13, cy + 6, cx + side * 10, cy + 6},
            aircraft_yellow);
  }
  rect(c, cx - 1.5, cy - 1.5, 3, 3, aircraft_yellow);
  // Fast/slow scale: the diamond's centre at y 62 for on-speed, 26 px per 20 kt.
  line(c, 13, 36, 13, 88, mark_white, 1);
  for (double y : {36.0, 49.0, 62.0, 75.0, 88.0}) line(c, 11, y, 15, y, mark_white, 1);
  text(c, 19, 37, "F", Font::sans_bold, 6, mark_white);
  text(c, 19, 87, "S", Font::sans_bold, 6, mark_white);
  // Horizon marks at the sides.
  polygon(c, {20, cy - 3, 26, cy, 20, cy + 3}, mark_white);
  polygon(c, {146, cy - 3, 140, cy, 146, cy + 3}, mark_white);
  // The 60 degree marks lie below the band.
  bank_tick(c, -60, 7);
  bank_tick(c, 60, 7);
}

// The band's window: its 30 rows open, with the bank scale's marks.
void draw_pfd_band_window(Canvas& c) {
  for (double deg : {-45.0, -20.0, -10.0, 10.0, 20.0, 45.0}) bank_tick(c, deg, 4);
  bank_tick(c, -30, 7);
  bank_tick(c, 30, 7);
  polygon(c, {bank_cx, bank_cy - bank_r, bank_cx - 4, bank_cy - bank_r - 6, bank_cx + 4,
              bank_cy - bank_r - 6},
          mark_white);
}

// Single-cue command bars: a magenta V about the texture's middle.
void draw_pfd_fd_bars(Canvas& c) {
  const double mx = c.width() / 2.0, my = c.height() / 2.0;
  for (double side : {-1.0, 1.0})
    polygon(c, {mx + side * 2, my, mx + side * 30, my + 10, mx + side * 30, my + 13,
                mx + side * 2, my + 3.5},
            fd_magenta);
}

// A window that leaves its whole rectangle open.
void draw_open_window(Canvas&) {}

// An annunciator legend: text centred in its bitmap, optionally boxed. The
// annunciator frames are opaque: black boxes that read over the sphere.
void legend(Canvas& c, const std::string& s, Rgb colour, double size = 7, bool boxed = false) {
  text(c, c.width() / 2.0, c.height() / 2.0, s, Font::sans_bold, size, colour);
  if (boxed) rect_outline(c, 0.5, 0.5, c.width() - 1, c.height() - 1, colour, 1);
}

void ap_arrow(Canvas& c, Rgb colour) {
  polygon(c, {2, c.height() / 2.0, 6, c.height() / 2.0 - 3, 6, c.height() / 2.0 + 3}, colour);
  text(c, 14, c.height() / 2.0, "AP", Font::sans_bold, 7, colour);
}
void draw_ap_white(Canvas& c) { ap_arrow(c, mark_white); }
void draw_ap_green(Canvas& c) {
  ap_arrow(c, green);
  rect_outline(c, 0.5, 0.5, c.width() - 1, c.height() - 1, green, 1);
}

void draw_lat_hdg(Canvas& c) { legend(c, "HDG", green); }
void draw_lat_loc1(Canvas& c) { legend(c, "LOC1", green); }
void draw_lat_vor1(Canvas& c) { legend(c, "VOR1", green); }

void vs_legend(Canvas& c, int arrow) {
  text(c, 9, c.height() / 2.0, "VS", Font::sans_bold, 7, green);
  const double x = 20, m = c.height() / 2.0;
  if (arrow > 0) polygon(c, {x - 3, m + 1, x + 3, m + 1, x, m - 4}, green);
  if (arrow < 0) polygon(c, {x - 3, m - 1, x + 3, m - 1, x, m + 4}, green);
}
void draw_vert_vs_up(Canvas& c) { vs_legend(c, 1); }
void draw_vert_vs_down(Canvas& c) { vs_legend(c, -1); }
void draw_vert_vs(Canvas& c) { vs_legend(c, 0); }
void draw_vert_gs(Canvas& c) { legend(c, "GS", green); }

// Vertical speed target: frame n shows 10 x (n + 1), frame 40 shows 0.
template <int N>
void draw_vs_target(Canvas& c) {
  legend(c, std::to_string(N == 40 ? 0 : 10 * (N + 1)), green);
}

void draw_alts_white(Canvas& c) { legend(c, "ALTS", mark_white); }
void draw_alts_green(Canvas& c) { legend(c, "ALTS", green); }

// "139 LCLB": green figures and CLB, the profile letter in white.
void climb_legend(Canvas& c, const char* figures, const char* letter) {
  const double size = 7, m = c.height() / 2.0;
  const std::string head = std::string(figures) + " ";
  const double w_head = text_width(c, head, Font::sans_bold, size);
  const double w_letter = text_width(c, letter, Font::sans_bold, size);
  const double w_tail = text_width(c, "CLB", Font::sans_bold, size);
  double x = (c.width() - (w_head + w_letter + w_tail)) / 2.0;
  text(c, x, m, head, Font::sans_bold, size, green, Align::left);
  x += w_head;
  text(c, x, m, letter, Font::sans_bold, size, mark_white, Align::left);
  x += w_letter;
  text(c, x, m, "CLB", Font::sans_bold, size, green, Align::left);
}
void draw_climb_lclb(Canvas& c) { climb_legend(c, "139", "L"); }
void draw_climb_mclb(Canvas& c) { climb_legend(c, "160", "M"); }
void draw_climb_hclb(Canvas& c) { climb_legend(c, "182", "H"); }

// Bank pointer: 41 px out from its pivot, pointing at the scale.
void draw_bank_pointer(Canvas& c) { polygon(c, {10, 5, 0, 0, 0, 10}, mark_white); }

void dot(Canvas& c, double x, double y) { ring(c, x, y, 2, mark_white, 1); }

// Localizer scale: dots either side of a centre line, centre at x 31.
void draw_loc_scale(Canvas& c) {
  for (double dx : {-26.0, -13.0, 13.0, 26.0}) dot(c, 31 + dx, 4);
  line(c, 31, 0, 31, 8, mark_white, 1);
}
// VOR scale: dots either side of a centre box, centre at x 32.
void draw_vor_scale(Canvas& c) {
  for (double dx : {-26.0, -13.0, 13.0, 26.0}) dot(c, 32 + dx, 4);
  rect_outline(c, 29.5, 1.5, 5, 5, mark_white, 1);
}
// Glideslope scale: vertical dots, centre at y 25.
void draw_gs_scale(Canvas& c) {
  for (double dy : {-21.0, -10.5, 10.5, 21.0}) dot(c, 5, 25 + dy);
  line(c, 1, 25, 9, 25, mark_white, 1);
}

void diamond(Canvas& c, double cx, double cy, double r, Rgb colour) {
  polygon(c, {cx, cy - r, cx + r, cy, cx, cy + r, cx - r, cy}, colour);
}
// Localizer pointer: centre at x 4, 74 + 4 = the scale's centre 78.
void draw_loc_pointer(Canvas& c) { diamond(c, 4, 4, 4, fd_magenta); }
// Glideslope pointer: centre at (11, 4), over the scale's dots.
void draw_gs_pointer(Canvas& c) { diamond(c, 11, 4, 4, fd_magenta); }
// VOR pointer: an upright bar, centre at x 4.
void draw_vor_pointer(Canvas& c) {
  rect(c, 2.5, 0, 3, 12, green);
}

void marker(Canvas& c, const char* letter, Rgb colour) {
  rounded_rect(c, 0, 0, c.width(), c.height(), 2, colour);
  text(c, c.width() / 2.0, c.height() / 2.0, letter, Font::sans_bold, 8, {10, 10, 10});
}
void draw_marker_outer(Canvas& c) { marker(c, "O", marker_blue); }
void draw_marker_middle(Canvas& c) { marker(c, "M", amber); }
void draw_marker_inner(Canvas& c) { marker(c, "I", mark_white); }

void draw_dh_legend(Canvas& c) { legend(c, "DH", amber, 8); }

// Fast/slow diamond: centre at (4, 4) over the scale's centre mark at y 62.
void draw_speed_diamond(Canvas& c) { diamond(c, 4, 4, 3.5, mark_white); }

// ---- ND ----

// The ND's textures turn about the display's centre (78,101), radius 85.
constexpr int rose_size = 200;
constexpr double rose_mid = rose_size / 2.0;
constexpr double rose_r = 85;
constexpr Rgb nav1_cyan{20, 200, 255};

double rx(double r, double deg) { return rose_mid + r * std::sin(deg * pi / 180); }
double ry(double r, double deg) { return rose_mid - r * std::cos(deg * pi / 180); }

void draw_nd_rose(Canvas& c) {
  ring(c, rose_mid, rose_mid, rose_r, mark_white, 1);
  for (int deg = 0; deg < 360; deg += 5) {
    const double length = deg % 10 == 0 ? 7 : 4;
    line(c, rx(rose_r, deg), ry(rose_r, deg), rx(rose_r - length, deg), ry(rose_r - length, deg),
         mark_white, 1);
  }
  static const char* const labels[] = {"N", "3", "6", "E", "12", "15",
                                       "S", "21", "24", "W", "30", "33"};
  for (int i = 0; i < 12; ++i) {
    const double deg = i * 30;
    text_turned(c, rx(rose_r - 15, deg), ry(rose_r - 15, deg), deg, labels[i], Font::sans_bold,
                8, mark_white);
  }
}

void draw_nd_bug(Canvas& c) {
  const double top = rose_mid - rose_r - 6;
  polygon(c, {rose_mid - 6, top, rose_mid + 6, top, rose_mid + 6, top + 6, rose_mid + 2, top + 6,
              rose_mid, top + 3, rose_mid - 2, top + 6, rose_mid - 6, top + 6},
          magenta);
}

// Course pointer: arrow head up, tail down, the deviation dots across.
void draw_nd_course(Canvas& c) {
  line(c, rose_mid, rose_mid - 78, rose_mid, rose_mid - 30, nav1_cyan, 2.5);
  polygon(c, {rose_mid, rose_mid - 84, rose_mid - 5, rose_mid - 74, rose_mid + 5, rose_mid - 74},
          nav1_cyan);
  line(c, rose_mid, rose_mid + 30, rose_mid, rose_mid + 78, nav1_cyan, 2.5);
  for (double dx : {-35.0, -17.5, 17.5, 35.0}) ring(c, rose_mid + dx, rose_mid, 2.5, mark_white, 1);
}

void draw_nd_to_from(Canvas& c) {
  polygon(c, {rose_mid, rose_mid - 46, rose_mid - 5, rose_mid - 38, rose_mid + 5, rose_mid - 38},
          mark_white);
}

// Deviation bar: -0.275591 px per unit puts it 35 px aside at full scale.
void draw_nd_deviation_bar(Canvas& c) {
  line(c, rose_mid, rose_mid - 26, rose_mid, rose_mid + 26, nav1_cyan, 3);
}

// The display is 158 by 129 pixels, one and three more than its 157 by 126
// design: the NAV2 legend's box reaches x 158 and the DME readouts' boxes
// y 129, and a readout cut at the display's edge reads wrong.
constexpr int nd_w = 158, nd_h = 129;

// The rose's mask: open (key black) but over the readouts low on the display,
// the selected course, the NAV source legends and the DME distances, whose
// transparent boxes would otherwise show the rose's labels and marks through
// their text. The pointers above the rose pass over the readouts as they lie.
// The display's one-pixel rim is left to the background.
void draw_nd_mask(Canvas& c) {
  struct Box {
    double x, y, w, h;
  };
  static constexpr Box readouts[] = {
      {2, 89, 27, 15},    // selected course
      {2, 100, 40, 15},   // NAV1 source
      {2, 114, 47, 15},   // NAV1 DME: miles, point, tenths
      {118, 100, 40, 15}, // NAV2 source
      {106, 114, 50, 15}, // NAV2 DME
  };
  for (const Box& b : readouts) {
    const double x1 = std::min(b.x + b.w, double(c.width() - 1));
    const double y1 = std::min(b.y + b.h, double(c.height() - 1));
    rect(c, b.x, b.y, x1 - b.x, y1 - b.y, dial_black);
  }
}

// The bar's window carries the lubber triangle and the aircraft symbol.
void draw_nd_deviation_window(Canvas& c) {
  const double cx = 78, cy = 101;
  polygon(c, {cx, cy - rose_r + 1, cx - 4, cy - rose_r - 7, cx + 4, cy - rose_r - 7}, mark_white);
  line(c, cx, cy - 9, cx, cy + 10, mark_white, 2);
  line(c, cx - 9, cy - 2, cx + 9, cy - 2, mark_white, 2);
  line(c, cx - 4, cy + 8, cx + 4, cy + 8, mark_white, 2);
}

// Glideslope scale: dots about its centre at y 26; the pointer's centre lies
// on it at (9, 6) from (138, 68).
void draw_nd_gs_scale(Canvas& c) {
  for (double dy : {-22.0, -11.0, 11.0, 22.0}) ring(c, 5, 26 + dy, 2, mark_white, 1);
  line(c, 1, 26, 9, 26, mark_white, 1);
}
void draw_nd_gs_pointer(Canvas& c) { diamond(c, 9, 6, 4, magenta); }

// Off-scale bug marker, the bug's own shape.
void draw_nd_bug_marker(Canvas& c) {
  polygon(c, {1, 1, 13, 1, 13, 7, 9, 7, 7, 4, 5, 7, 1, 7}, magenta);
}

void draw_nd_tas_legend(Canvas& c) {
  text(c, 0, c.height() / 2.0, "TAS", Font::sans_bold, 7, mark_white, Align::left);
}
void draw_nd_gsp_legend(Canvas& c) {
  text(c, 0, c.height() / 2.0, "GS", Font::sans_bold, 7, mark_white, Align::left);
}

// ---- ASI ----

// Airspeed needle from its pivot (14,15) out to the scale.
void draw_asi_needle(Canvas& c) {
  polygon(c, {0, 13, 14, 12, 74, 14.2, 78, 15, 74, 15.8, 14, 18, 0, 17}, mark_white);
  circle(c, 14, 15, 6, {60, 62, 64});
  circle(c, 14, 15, 2, {20, 20, 20});
}

// White bug on the rim, 66 px out from the dial centre.
void draw_asi_bug(Canvas& c) {
  rect(c, 0, 0, 4, 12, mark_white);
  rect(c, 4, 0, 6, 4, mark_white);
  rect(c, 4, 8, 6, 4, mark_white);
}

// Yellow reference pointer, 58 px out, its point inward.
void draw_asi_ref(Canvas& c) { polygon(c, {0, 11, 13, 2, 13, 20}, yellow); }

void draw_asi_off_flag(Canvas& c) {
  rect(c, 0, 0, c.width(), c.height(), red);
  text(c, c.width() / 2.0, c.height() / 2.0, "OFF", Font::sans_bold, 9, mark_white);
}

const Register displays_pfd_nd_asi{{
    {512, sphere_size, sphere_size, draw_pfd_sphere, "PFD attitude sphere with pitch ladder"},
    {513, 166, 125, draw_pfd_sphere_window,
     "PFD sphere window: aircraft symbol, fast/slow scale, horizon marks", keyed},
    {768, sphere_size, sphere_size, draw_pfd_band_texture, "PFD sky and ground without ladder"},
    {769, 166, 30, draw_pfd_band_window, "PFD top band window with the bank scale", keyed},
    {1024, 100, 40, draw_pfd_fd_bars, "PFD flight director command bars", keyed},
    {1025, 166, 125, draw_open_window, "PFD flight director window", keyed},
    {1280, 24, 10, draw_ap_white, "PFD AP annunciation, white"},
    {1281, 24, 10, draw_ap_green, "PFD AP annunciation, green boxed"},
    {1360, 24, 10, draw_lat_hdg, "PFD lateral mode HDG"},
    {1361, 24, 10, draw_lat_loc1, "PFD lateral mode LOC1"},
    {1362, 24, 10, draw_lat_vor1, "PFD lateral mode VOR1"},
    {1536, 24, 10, draw_vert_vs_up, "PFD vertical mode VS up"},
    {1537, 24, 10, draw_vert_vs_down, "PFD vertical mode VS down"},
    {1538, 24, 10, draw_vert_vs, "PFD vertical mode VS"},
    {1539, 24, 10, draw_vert_gs, "PFD vertical mode GS"},
    {2048, 24, 9, draw_alts_white, "PFD white ALTS"},
    {2064, 11, 10, draw_bank_pointer, "PFD bank pointer", keyed},
    {2096, 62, 8, draw_loc_scale, "PFD localizer deviation scale", keyed},
    {2112, 8, 8, draw_loc_pointer, "PFD localizer deviation pointer", keyed},
    {2128, 10, 50, draw_gs_scale, "PFD glideslope scale", keyed},
    {2144, 16, 8, draw_gs_pointer, "PFD glideslope pointer", keyed},
    {2160, 64, 8, draw_vor_scale, "PFD VOR deviation scale", keyed},
    {2176, 8, 12, draw_vor_pointer, "PFD VOR deviation pointer", keyed},
    {2192, 12, 11, draw_marker_outer, "PFD marker beacon O", keyed},
    {2193, 12, 11, draw_marker_middle, "PFD marker beacon M", keyed},
    {2194, 12, 11, draw_marker_inner, "PFD marker beacon I", keyed},
    {2384, 18, 10, draw_dh_legend, "PFD DH legend"},
    {2400, 8, 8, draw_speed_diamond, "PFD fast/slow diamond", keyed},
    {2448, 48, 10, draw_alts_green, "PFD green ALTS"},
    {2449, 48, 10, draw_climb_lclb, "PFD climb mode 139 LCLB"},
    {2450, 48, 10, draw_climb_mclb, "PFD climb mode 160 MCLB"},
    {2451, 48, 10, draw_climb_hclb, "PFD climb mode 182 HCLB"},

    {4112, rose_size, rose_size, draw_nd_rose, "ND compass rose", keyed},
    {4113, nd_w, nd_h, draw_nd_mask, "ND rose mask", keyed},
    {4128, rose_size, rose_size, draw_nd_course, "ND course pointer with deviation dots", keyed},
    {4129, nd_w, nd_h, draw_open_window, "ND course pointer mask", keyed},
    {4144, rose_size, rose_size, draw_nd_deviation_bar, "ND course deviation bar", keyed},
    {4145, nd_w, nd_h, draw_nd_deviation_window, "ND deviation bar window: lubber and aircraft",
     keyed},
    {4160, rose_size, rose_size, draw_nd_to_from, "ND TO/FROM arrow", keyed},
    {4161, nd_w, nd_h, draw_open_window, "ND TO/FROM mask", keyed},
    {4176, 10, 52, draw_nd_gs_scale, "ND glideslope scale", keyed},
    {4192, 16, 12, draw_nd_gs_pointer, "ND glideslope pointer", keyed},
    {4208, rose_size, rose_size, draw_nd_bug, "ND heading bug", keyed},
    {4209, nd_w, nd_h, draw_open_window, "ND heading bug mask", keyed},
    {4224, 14, 8, draw_nd_bug_marker, "ND off-scale heading bug marker", keyed},
    {4240, 18, 9, draw_nd_tas_legend, "ND TAS legend", keyed},
    {4352, 20, 9, draw_nd_gsp_legend, "ND GS legend", keyed},

    {9232, 80, 30, draw_asi_needle, "ASI airspeed needle", keyed},
    {9248, 10, 12, draw_asi_bug, "ASI white speed bug", keyed},
    {9264, 14, 22, draw_asi_ref, "ASI yellow reference pointer", keyed},
    {9280, 30, 14, draw_asi_off_flag, "ASI OFF flag", keyed},
}};

// The 41 frames of the vertical speed target, 1792 to 1832.
template <int... N>
bool register_vs_targets(std::integer_sequence<int, N...>) {
  (table().push_back({1792 + N, 20, 10, draw_vs_target<N>, "PFD vertical speed target"}),
   ...);
  return true;
}
const bool vs_targets_registered = register_vs_targets(std::make_integer_sequence<int, 41>{});

}  // namespace
