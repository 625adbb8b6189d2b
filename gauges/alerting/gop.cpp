// GOP: the GND OP lamp, 29 by 29 (bitmap 8704, a dark square lamp), lit green
// while external power is switched on and available. It shares the overhead
// panel's EXT PWR ON lamp callback and needs no power flag; its gauge callback
// does nothing.
#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/panels/panels.h"

namespace {

// Both rows: failure list (20, 3).
extern Element* const gop_next[1][2];

// depth 0: the dark square lamp
constinit StaticImageElement gop_square =
    make_static(8704, {0, 0}, &gauge_gop, 0x1, fail_20_3, children_of(gop_next, 0));
// depth 1: GND OP, lit green
constinit IconElement gop_lamp = make_icon(
    head(icon, 8720, {0, 0}, &gauge_gop, 0x7, fail_20_3, children_of(gop_next, 1)), no_var, 1,
    oh_ext_power_on_cb);

Element* const gop_next[1][2] = {{&gop_lamp.head, nullptr}};
Element* const gop_elements[] = {&gop_square.head, nullptr};

constinit MouseRect gop_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* gop_element_names[] = {"square", "gnd_op_lamp"};

}  // namespace

constinit GaugeHeader gauge_gop = gauge_header("GOP", gop_elements, 28, gop_rects, null_callback);
constinit GaugeNames gauge_gop_names = gauge_names(gauge_gop, gop_element_names);
