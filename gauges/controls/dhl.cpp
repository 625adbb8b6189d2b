// DHL: the decision-height lamp, 23 by 23 (bitmap 12928: the DH legend over an
// unlit lamp), lit amber while the decision-height alert is set and the
// avionics are powered. The gauge callback is null_callback; no rectangles.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/controls/controls.h"

namespace {

// Both elements: image flags as the rows give them, failure list (20, 3).
extern Element* const dhl_next[1][2];
constexpr Element row(ElementKind kind, int32_t bitmap, uint32_t image_flags, int depth) {
  return head(kind, bitmap, {0, 0}, &gauge_dhl, image_flags, fail_20_3,
              children_of(dhl_next, depth));
}

// depth 0: DH legend over the unlit lamp
constinit StaticImageElement dhl_legend = {row(static_image, 12928, 0x1, 0)};
// depth 1: the lit amber lamp
constinit IconElement dhl_lamp = make_icon(row(icon, 12944, 0x7, 1), no_var, 1, dhl_lamp_cb);

Element* const dhl_next[1][2] = {{&dhl_lamp.head}};
Element* const dhl_elements[] = {&dhl_legend.head, nullptr};

constinit MouseRect dhl_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* dhl_element_names[] = {"legend", "lamp"};

}  // namespace

constinit GaugeHeader gauge_dhl = gauge_header("DHL", dhl_elements, 22, dhl_rects, null_callback);
constinit GaugeNames gauge_dhl_names = gauge_names(gauge_dhl, dhl_element_names);

// Steady for as long as the alert is set; who sets and clears it is the
// glareshield's RA TST and the PFD logic.
double KV_CALL dhl_lamp_cb(Element*) { return lit(dh_alert != 0 && has_avionics_power()); }
