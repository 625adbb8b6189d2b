// Backgrounds of the electronic flight displays and the airspeed indicator.
#include "gauges/scales.h"
#include "tools/artgen/draw.h"

namespace {
using namespace art;

// The PFD's black display: everything else is drawn over it.
void draw_pfd(Canvas& c) {
  fill(c, dial_black);
  rect_outline(c, 0, 0, c.width(), c.height(), {24, 26, 28}, 1);
}

// The ND's black display background.
void draw_nd(Canvas& c) {
  fill(c, dial_black);
  rect_outline(c, 0, 0, c.width(), c.height(), {24, 26, 28}, 1);
}

// The airspeed dial, KNOTS, 40 to 350, marks where the needle table points.
void draw_asi(Canvas& c) {
  fill(c, panel_grey);
  round_bezel(c, 95, 95, 86, 95);
  dial_face(c, 95, 95, 86);
  Scale s = Scale::from_table(95, 95, 82, asi_speed_scale);
  Scale low = s, high = s;
  low.v0 = 40, low.v1 = 200;
  high.v0 = 200, high.v1 = 350;
  scale_marks(c, low, 5, 6, 1.2);
  scale_marks(c, low, 10, 11, 2);
  scale_marks(c, high, 10, 8, 1.5);
  scale_marks(c, high, 50, 12, 2.2);
  for (double v : {40, 60, 80, 100, 120, 140, 160, 180, 200, 250, 300, 350}) {
    double a = s.angle(v);
    // Inside the rim's bug and reference pointers, which ride at 58 to 66 pixels.
    text(c, dial_x(95, 47, a), dial_y(95, 47, a), std::to_string(int(v)), Font::sans_bold, 10,
         mark_white);
  }
  text(c, 95, 117, "KNOTS", Font::sans_bold, 10, mark_white);
  corner_screws(c, 7, 3);
}

const Register displays{{
    {256, 166, 125, draw_pfd, "PFD background: the black display"},
    // One and three pixels more than designed, to hold the NAV2 legend and
    // the DME readouts (displays_pfd_nd_asi.cpp, nd_w and nd_h).
    {4096, 158, 129, draw_nd, "ND background: the black display"},
    {9216, 190, 190, draw_asi, "ASI background: dial marked KNOTS, 40 to 350"},
}};

}  // namespace
