// NAVL: the navigation lights switch, 65 by 92 (the black backing 13648 shared by the five light
// switches) with a plain toggle. The toggle is bound to the host's light
// variable but shows the switch variable `nav_light_sw`, which a click flips
// through the overhead panel's own toggle. No gauge callback: LDG's logic
// tells the host.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/controls/controls.h"
#include "gauges/panels/light_switches.h"

namespace {

extern Element* const navl_next[1][2];

// depth 0: backing
constinit StaticImageElement navl_backing = light_backing(&gauge_navl, children_of(navl_next, 0));
// depth 1: toggle, frame 0 on, 1 off
constinit IconElement navl_switch =
    light_toggle(&gauge_navl, light_toggle_bitmap, tok_nav_lights_on, navl_switch_cb);

Element* const navl_next[1][2] = {{&navl_switch.head}};
Element* const navl_elements[] = {&navl_backing.head, nullptr};

constinit MouseRect navl_rects[] = {
    rect_parent(),
    light_toggle_rect(oh_nav_light_click),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* navl_element_names[] = {"backing", "switch"};
constexpr const char* navl_rect_names[] = {"switch"};

}  // namespace

constinit GaugeHeader gauge_navl = gauge_header("NAVL", navl_elements, 64, navl_rects, nullptr);
constinit GaugeNames gauge_navl_names =
    gauge_names(gauge_navl, navl_element_names, navl_rect_names);

double KV_CALL navl_switch_cb(Element*) { return light_switch_frame(nav_light_sw); }
