// STR: the strobe lights switch, 65 by 92 (the black backing 13648 shared by the five light
// switches) with a plain toggle. The toggle is bound to the host's light
// variable but shows the switch variable `strobe_sw`, which a click flips
// through the overhead panel's own toggle. No gauge callback: LDG's logic
// tells the host.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/controls/controls.h"
#include "gauges/panels/light_switches.h"

namespace {

extern Element* const str_next[1][2];

// depth 0: backing
constinit StaticImageElement str_backing = light_backing(&gauge_str, children_of(str_next, 0));
// depth 1: toggle, frame 0 on, 1 off
constinit IconElement str_switch =
    light_toggle(&gauge_str, light_toggle_bitmap, tok_strobe_lights_on, str_switch_cb);

Element* const str_next[1][2] = {{&str_switch.head}};
Element* const str_elements[] = {&str_backing.head, nullptr};

constinit MouseRect str_rects[] = {
    rect_parent(),
    light_toggle_rect(oh_strobe_click),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* str_element_names[] = {"backing", "switch"};
constexpr const char* str_rect_names[] = {"switch"};

}  // namespace

constinit GaugeHeader gauge_str = gauge_header("STR", str_elements, 64, str_rects, nullptr);
constinit GaugeNames gauge_str_names =
    gauge_names(gauge_str, str_element_names, str_rect_names);

double KV_CALL str_switch_cb(Element*) { return light_switch_frame(strobe_sw); }
