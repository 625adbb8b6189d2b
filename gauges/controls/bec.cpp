// BEC: the beacon switch, 65 by 92 (the black backing 13648 shared by the five light
// switches) with a plain toggle. The toggle is bound to the host's light
// variable but shows the switch variable `beacon_sw`, which a click flips
// through the overhead panel's own toggle. No gauge callback: LDG's logic
// tells the host.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/controls/controls.h"
#include "gauges/panels/light_switches.h"

namespace {

extern Element* const bec_next[1][2];

// depth 0: backing
constinit StaticImageElement bec_backing = light_backing(&gauge_bec, children_of(bec_next, 0));
// depth 1: toggle, frame 0 on, 1 off
constinit IconElement bec_switch =
    light_toggle(&gauge_bec, light_toggle_bitmap, tok_beacon_lights_on, bec_switch_cb);

Element* const bec_next[1][2] = {{&bec_switch.head}};
Element* const bec_elements[] = {&bec_backing.head, nullptr};

constinit MouseRect bec_rects[] = {
    rect_parent(),
    light_toggle_rect(oh_beacon_click),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* bec_element_names[] = {"backing", "switch"};
constexpr const char* bec_rect_names[] = {"switch"};

}  // namespace

constinit GaugeHeader gauge_bec = gauge_header("BEC", bec_elements, 64, bec_rects, nullptr);
constinit GaugeNames gauge_bec_names =
    gauge_names(gauge_bec, bec_element_names, bec_rect_names);

double KV_CALL bec_switch_cb(Element*) { return light_switch_frame(beacon_sw); }
