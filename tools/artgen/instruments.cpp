// Backgrounds of the flight and standby instruments: altimeters, vertical
// speed, standby attitude and airspeed, RMI, course indicator, clock.
#include <string>

#include "tools/artgen/draw.h"

namespace {
using namespace art;

std::string num(double v) { return std::to_string(int(v)); }

// The case around a round dial: panel grey corners, a bevelled ring, the face.
void round_case(Canvas& c, double cx, double cy, double r_face, double r_case) {
  fill(c, panel_grey);
  round_bezel(c, cx, cy, r_face, r_case);
  dial_face(c, cx, cy, r_face);
}

// Altimeter dial: 0 to 9 around, 20 ft marks; drum windows and the readout.
void altimeter_face(Canvas& c, double cx, double cy, double r, double k) {
  Scale s{cx, cy, r, 0, 1000, 0, 360};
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
  altimeter_face(c, 91, 92, 80, 1.0);
  // Drum windows: ten-thousands, thousands, and the wider hundreds.
  window(c, 47, 52, 24, 26);
  window(c, 73, 52, 24, 26);
  window(c, 100, 48, 38, 34);
  window(c, 59, 118, 70, 20);
  text(c, 94, 144, "IN HG", Font::sans_bold, 6, mark_white);
  text(c, 91, 109, "ALT", Font::sans_bold, 7, mark_white);
  // BARO knob at the lower right.
  knob(c, 154, 161, 16);
  text(c, 154, 139, "BARO", Font::sans_bold, 6, legend_white);
}

void draw_salt(Canvas& c) {
  round_case(c, 61, 62, 56, 62);
  altimeter_face(c, 61, 62, 55, 0.6);
  window(c, 23, 33, 17, 20);
  window(c, 41, 29, 17, 24);
  window(c, 59, 33, 28, 20);
  window(c, 39, 84, 45, 19);
  text(c, 61, 77, "ALT", Font::sans_bold, 5, mark_white);
}

// VS: VERTICAL SPEED, 1000 FPM, .5 1 2 4 6 up and down; VSI and TCAS windows.
void draw_vs(Canvas& c) {
  round_case(c, 89, 89, 82, 89);
  Scale s = Scale::from_table(89, 89, 76,
                              {{-6000, 162, 103},
                               {-4000, 148, 140},
                               {-2000, 102, 166},
                               {-1000, 63, 161},
                               {-500, 28, 132},
                               {0, 13, 89},
                               {500, 28, 46},
                               {1000, 63, 18},
                               {2000, 102, 15},
                               {4000, 148, 40},
                               {6000, 162, 76}});
  // The table runs downward clockwise from 0 at 9 o'clock, so two halves.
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
  for (Label l : {Label{0, "0"}, {500, ".5"}, {1000, "1"}, {2000, "2"}, {4000, "4"}, {6000, "6"},
                  {-500, ".5"}, {-1000, "1"}, {-2000, "2"}, {-4000, "4"}, {-6000, "6"}}) {
    double a = s.angle(l.v);
    text(c, dial_x(89, 62, a), dial_y(89, 62, a), l.s, Font::sans_bold, 11, mark_white);
  }
  text(c, 62, 70, "UP", Font::sans_bold, 7, mark_white);
  text(c, 62, 108, "DN", Font::sans_bold, 7, mark_white);
  text(c, 89, 62, "VERTICAL SPEED", Font::sans_bold, 6, mark_white);
  text(c, 89, 120, "1000 FPM", Font::sans_bold, 6, mark_white);
  // VSI and TCAS flag windows at the right.
  window(c, 124, 56, 19, 20);
  window(c, 124, 84, 19, 12);
}

// SATT: circular bezel with the bank scale marks at the top.
void draw_satt(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, 42, 44, 35, 42);
  circle(c, 42, 44, 35, dial_black);
  Scale s{42, 46, 41, -90, 90, -90, 90};
  for (double a : {-60.0, -30.0, 30.0, 60.0}) scale_line(c, s, a, 35, 41, 2, mark_white);
  for (double a : {-45.0, -20.0, -10.0, 10.0, 20.0, 45.0}) scale_line(c, s, a, 37, 41, 1, mark_white);
  polygon(c, {42, 7.5, 38.5, 2.5, 45.5, 2.5}, mark_white);
  text(c, 42, 83, "STBY", Font::sans_bold, 4.5, mark_white);
}

// SASI: dial KNOTS, 40 to 300, on the needle's table.
void draw_sasi(Canvas& c) {
  round_case(c, 63, 63, 57, 63);
  Scale s = Scale::from_table(63, 63, 54,
                              {{0, 63, 13},
                               {40, 79, 14},
                               {60, 98, 25},
                               {80, 111, 45},
                               {100, 115, 67},
                               {120, 110, 89},
                               {140, 95, 107},
                               {160, 74, 117},
                               {180, 53, 117},
                               {200, 34, 109},
                               {250, 10, 64},
                               {300, 34, 20},
                               {320, 53, 13}});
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

// RMI: black face, white ring, the two ADF/VOR knobs at the bottom corners.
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

// NAV: grey bezel around a black face, OBS knob at the lower left.
void draw_nav(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, 101, 92, 84, 92);
  circle(c, 101, 92, 84, dial_black);
  knob(c, 20, 172, 17);
  text(c, 20, 150, "OBS", Font::sans_bold, 6, legend_white);
  text(c, 101, 188, "COURSE", Font::sans_bold, 6, legend_white);
  screw(c, 186, 186, 3);
  screw(c, 186, 8, 3);
  screw(c, 8, 8, 3);
}

// CLK: black face, hours 1 to 12, outer seconds scale 5 to 60, button top
// right, knob lower left.
void draw_clk(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, 44, 38, 36, 40);
  dial_face(c, 44, 38, 36);
  Scale s{44, 38, 34, 0, 60, 0, 360};
  scale_marks(c, s, 1, 2, 0.7);
  scale_marks(c, s, 5, 4, 1.3);
  for (int sec = 5; sec <= 60; sec += 5) {
    double a = s.angle(sec);
    text(c, dial_x(44, 27.5, a), dial_y(38, 27.5, a), num(sec), Font::sans, 4.2, mark_white);
  }
  Scale hours{44, 38, 20, 0, 12, 0, 360};
  for (int h = 1; h <= 12; ++h) {
    double a = hours.angle(h);
    text(c, dial_x(44, 19, a), dial_y(38, 19, a), num(h), Font::sans_bold, 6.5, mark_white);
  }
  // Chronometer button, top right, and the set knob, lower left.
  rounded_rect(c, 65, 6, 11, 10, 2, {30, 31, 33});
  rounded_rect(c, 67, 8, 7, 6, 1.5, {150, 152, 156});
  knob(c, 9, 71, 8);
}

const Register instruments{{
    {8960, 84, 84, draw_clk, "CLK background: black face, hours, seconds scale 5 to 60, button, knob"},
    {9024, 166, 166, draw_rmi, "RMI background: black face, white ring, ADF/VOR knobs"},
    {9472, 194, 194, draw_nav, "NAV background: grey bezel, black face, OBS knob"},
    {9728, 179, 179, draw_vs, "VS background: VERTICAL SPEED, 1000 FPM, VSI and TCAS windows"},
    {9808, 184, 184, draw_alt, "ALT background: dial 0 to 9, drum windows, readout, BARO knob"},
    {10000, 124, 124, draw_salt, "SALT background: standby altimeter dial"},
    {10080, 86, 86, draw_satt, "SATT background: circular bezel, bank scale at the top"},
    {10240, 127, 127, draw_sasi, "SASI background: dial KNOTS, 40 to 300"},
}};

}  // namespace
