// LDG: the landing lights switch, 65 by 92 (the black backing 13648 shared by
// the five light switches) with a toggle of three knobs on a bar. Its gauge
// callback keeps the host's five exterior lights and the five switch
// variables together: at its first pre-update after the module loads it copies
// the host's light states into the switches; from then on it sends a light key
// event at the pre-update at which a switch variable has changed, unless the
// host light is already as the switch asks. Without DC power a switch that
// changes puts its lit light out.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/controls/controls.h"
#include "gauges/panels/light_switches.h"

constinit int32_t lights_adopted = 0;
constinit int32_t landing_light_prev = 0;
constinit int32_t nav_light_prev = 0;
constinit int32_t beacon_prev = 0;
constinit int32_t strobe_prev = 0;
constinit int32_t taxi_light_prev = 0;

namespace {

constinit HostSlots<tok_landing_lights_on, tok_strobe_lights_on, tok_taxi_lights_on,
                    tok_nav_lights_on, tok_beacon_lights_on>
    ldg_vars;

extern Element* const ldg_next[1][2];

// depth 0: backing
constinit StaticImageElement ldg_backing = light_backing(&gauge_ldg, children_of(ldg_next, 0));
// depth 1: toggle, frame 0 on, 1 off
constinit IconElement ldg_switch =
    light_toggle(&gauge_ldg, light_toggle_bar_bitmap, tok_landing_lights_on, ldg_switch_cb);

Element* const ldg_next[1][2] = {{&ldg_switch.head}};
Element* const ldg_elements[] = {&ldg_backing.head, nullptr};

constinit MouseRect ldg_rects[] = {
    rect_parent(),
    light_toggle_rect(oh_landing_light_click),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* ldg_element_names[] = {"backing", "switch"};
constexpr const char* ldg_rect_names[] = {"switch"};

}  // namespace

constinit GaugeHeader gauge_ldg = gauge_header("LDG", ldg_elements, 64, ldg_rects, ldg_callback);
constinit GaugeNames gauge_ldg_names =
    gauge_names(gauge_ldg, ldg_element_names, ldg_rect_names);

double KV_CALL ldg_switch_cb(Element*) { return light_switch_frame(landing_light_sw); }

// Pre-update steps.

namespace {

// One exterior light: its switch and previous value, whether the host shows
// it lit, and its on and off actions. The navigation lights follow their
// setting event with a second event (value 0); the beacon has one event that
// toggles it either way, sent with 0.
struct Light {
  int32_t& sw;
  int32_t& prev;
  bool (*host_lit)();
  uint32_t event;
  bool value_is_state;  // the event carries 1 for on, 0 for off; else always 0
  uint32_t follow_event;  // sent with 0 after the event; 0 for none
};

template <uint32_t Token>
bool host_lit() {
  return ldg_vars.is_set<Token>();
}

// In the order the synchronisation handles them.
constexpr Light lights[] = {
    {landing_light_sw, landing_light_prev, host_lit<tok_landing_lights_on>,
     key_landing_lights_set, true, 0},
    {nav_light_sw, nav_light_prev, host_lit<tok_nav_lights_on>, key_nav_lights_set, true,
     key_nav_lights_follow},
    {beacon_sw, beacon_prev, host_lit<tok_beacon_lights_on>, key_beacon_lights_toggle, false, 0},
    {strobe_sw, strobe_prev, host_lit<tok_strobe_lights_on>, key_strobe_lights_set, true, 0},
    {taxi_light_sw, taxi_light_prev, host_lit<tok_taxi_lights_on>, key_taxi_lights_set, true, 0},
};

void send_action(const Light& l, bool on) {
  send_key_event(l.event, l.value_is_state && on ? 1 : 0);
  if (l.follow_event != 0) send_key_event(l.follow_event, 0);
}

void ldg_update_lights() {
  if (lights_adopted == 0) {
    for (const Light& l : lights) l.sw = l.host_lit() ? 1 : 0;
    lights_adopted = 1;
  }
  for (const Light& l : lights) {
    const bool changed = l.sw != l.prev;
    if (l.sw != 0 && has_dc_power()) {
      if (!l.host_lit() && changed) send_action(l, true);
    } else if (l.host_lit() && changed) {
      send_action(l, false);
    }
    l.prev = l.sw;
  }
}

}  // namespace

void KV_CALL ldg_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (!gauge_variables(ldg_vars, service)) return;
  ldg_update_lights();
}
