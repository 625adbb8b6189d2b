// TAXI: the taxi light switch, 65 by 92 (the black backing 13648 shared by the five light
// switches) with a plain toggle. The toggle is bound to the host's light
// variable but shows the switch variable `taxi_light_sw`, which a click flips
// through the overhead panel's own toggle. No gauge callback: LDG's logic
// tells the host.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/controls/controls.h"
#include "gauges/panels/light_switches.h"

namespace {

extern Element* const taxi_next[1][2];

// depth 0: backing
constinit StaticImageElement taxi_backing = light_backing(&gauge_taxi, children_of(taxi_next, 0));
// depth 1: toggle, frame 0 on, 1 off
constinit IconElement taxi_switch =
    light_toggle(&gauge_taxi, light_toggle_bitmap, tok_taxi_lights_on, taxi_switch_cb);

Element* const taxi_next[1][2] = {{&taxi_switch.head}};
Element* const taxi_elements[] = {&taxi_backing.head, nullptr};

constinit MouseRect taxi_rects[] = {
    rect_parent(),
    light_toggle_rect(oh_taxi_light_click),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* taxi_element_names[] = {"backing", "switch"};
constexpr const char* taxi_rect_names[] = {"switch"};

}  // namespace

constinit GaugeHeader gauge_taxi = gauge_header("TAXI", taxi_elements, 64, taxi_rects, nullptr);
constinit GaugeNames gauge_taxi_names =
    gauge_names(gauge_taxi, taxi_element_names, taxi_rect_names);

double KV_CALL taxi_switch_cb(Element*) { return light_switch_frame(taxi_light_sw); }
