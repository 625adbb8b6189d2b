// VGEAR: the gear repeater, 73 by 30 (bitmap 13056: the unlit legends NOSE,
// LEFT and RIGHT), three green lamps lit by their leg down and locked or by
// the gear lamp test, with DC power only. The gauge callback keeps the three
// gear variables; no rectangles.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/controls/controls.h"

namespace {

constinit HostSlots<tok_left_gear_raw, tok_right_gear_raw, tok_nose_gear_raw> vgear_vars;

// A leg is down and locked above this extension.
constexpr double gear_down_raw = 15500.0;

// Lamps: one frame, image flags 0x7, failure list (20, 3).
extern Element* const vgear_next[3][2];
constexpr Element lamp_row(int32_t bitmap, Point at, int depth) {
  return head(icon, bitmap, at, &gauge_vgear, 0x7, fail_20_3, children_of(vgear_next, depth));
}

// depth 0: unlit legends
constinit StaticImageElement vgear_legends =
    make_static(13056, {0, 0}, &gauge_vgear, 0x1, nullptr, children_of(vgear_next, 0));
// depth 1: LEFT lit green
constinit IconElement vgear_left = make_icon(lamp_row(13072, {4, 15}, 1), no_var, 1, vgear_left_cb);
// depth 2: NOSE lit green
constinit IconElement vgear_nose = make_icon(lamp_row(13088, {20, 2}, 2), no_var, 1, vgear_nose_cb);
// depth 3: RIGHT lit green
constinit IconElement vgear_right =
    make_icon(lamp_row(13104, {37, 15}, 3), no_var, 1, vgear_right_cb);

Element* const vgear_next[3][2] = {{&vgear_left.head}, {&vgear_nose.head}, {&vgear_right.head}};
Element* const vgear_elements[] = {&vgear_legends.head, nullptr};

constinit MouseRect vgear_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* vgear_element_names[] = {"legends", "left", "nose", "right"};

// Lit by the leg down and locked, or by the gear lamp test, with DC power.
double gear_lamp(double extension_raw) {
  return lit(has_dc_power() && (extension_raw > gear_down_raw || gear_test_active != 0));
}

}  // namespace

constinit GaugeHeader gauge_vgear =
    gauge_header("VGEAR", vgear_elements, 72, vgear_rects, vgear_callback);
constinit GaugeNames gauge_vgear_names = gauge_names(gauge_vgear, vgear_element_names);

double KV_CALL vgear_left_cb(Element*) { return gear_lamp(vgear_vars.value<tok_left_gear_raw>()); }
double KV_CALL vgear_nose_cb(Element*) { return gear_lamp(vgear_vars.value<tok_nose_gear_raw>()); }
double KV_CALL vgear_right_cb(Element*) {
  return gear_lamp(vgear_vars.value<tok_right_gear_raw>());
}

void KV_CALL vgear_callback(GaugeHeader*, int32_t service, uint32_t) {
  gauge_variables(vgear_vars, service);
}
