// SLIP: the slip ball, 91 by 26 (bitmap 12608): the ball rides the curved glass
// tube, across straight from the host's deflection and up by its size, so at
// -127 and 127 it stands 14 pixels aside and 2 higher than at 0. No failure
// records, no child rectangles, no gauge callback.
#include <cmath>

#include "frame/names.h"
#include "frame/tokens.h"
#include "gauges/engines/engine_dials.h"

namespace {

// Pixels per unit of deflection: 14/127 across, -2/127 down (that is, up).
constexpr double across_px_per_unit = 0.11023622047244094;
constexpr double down_px_per_unit = -0.015748031496062992;

// The tube holds the ball.
extern Element* const slip_next[1][2];

// depth 0: curved glass tube
constinit StaticImageElement slip_tube =
    make_static(12608, {0, 0}, &gauge_slip, 0x1, nullptr, children_of(slip_next, 0));
// depth 1: the ball; across without a callback, up through slip_ball_cb
constinit SliderElement slip_ball =
    make_slider(head(slider, 12624, {37, 4}, &gauge_slip, 0x4003, nullptr),
                var(tok_slip_ball_raw), across_px_per_unit, var(tok_slip_ball_raw),
                down_px_per_unit, nullptr, slip_ball_cb);

Element* const slip_next[1][2] = {{&slip_ball.head, nullptr}};
Element* const slip_elements[] = {&slip_tube.head, nullptr};

constinit MouseRect slip_rects[] = {rect_parent(), rect_end_parent(), rect_end()};

constexpr const char* slip_element_names[] = {"tube", "ball"};

}  // namespace

constinit GaugeHeader gauge_slip = gauge_header("SLIP", slip_elements, 90, slip_rects, nullptr);
constinit GaugeNames gauge_slip_names = gauge_names(gauge_slip, slip_element_names);

double KV_CALL slip_ball_cb(Element* e) {
  return std::fabs(as<SliderElement>(e).y_var.current);
}
