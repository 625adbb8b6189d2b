// OH: the overhead panel, 600 by 301 (bitmap 4608). Besides its switches and
// caution lamps, its gauge callback is the electrical system of the whole
// panel: external power, the DC bus and the avionics (dc_bus_powered and
// avionics_powered, which every display obeys), the external-power and
// DC-generator sounds, the avionics tone and the engine start selector.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/panels/light_switches.h"
#include "gauges/panels/panels.h"
#include "platform/platform.h"
#include "sound/voices.h"

// Switch and logic variables, as at power-on: batteries, avionics switches,
// INVERTER at 1 and the bus and avionics counted as powered.
constinit int32_t l_bat_sw = 1;
constinit int32_t r_bat_sw = 1;
constinit int32_t l_avion_sw = 1;
constinit int32_t ess_avion_sw = 1;
constinit int32_t r_avion_sw = 1;
constinit int32_t inverter_sel = 1;
constinit int32_t start_l_sel = 0;
constinit int32_t start_r_sel = 0;
constinit int32_t start_l_timing = 0;
constinit int32_t start_r_timing = 0;
constinit double start_time_ms = 0.0;
constinit int32_t dc_source_live = 1;
constinit int32_t wing_light_sw = 0;
constinit int32_t wing_light_prev = 0;
constinit int32_t seat_belt_sw = 0;
constinit int32_t seat_belt_chime_armed = 1;
constinit int32_t ap_warn_armed = 1;

namespace {

// Host variables of the gauge, in the order they are registered and refreshed.
constinit HostSlots<tok_engine1_generator_on, tok_engine2_generator_on, tok_on_ground,
                    tok_parking_brake_set, tok_ground_speed_mps>
    oh_vars;

constexpr uint32_t start_timeout_ms = 12000;

// Switch icons: image flags 0x3, no failure list. Lamps: one frame, image
// flags 0x7, failure list (20, 3). `row` is the element's place in drawing
// order, the root 0 (the table's row number less one).
extern Element* const oh_next[27][3];
constexpr Element switch_head(int32_t bitmap, Point at, int row) {
  return head(icon, bitmap, at, &gauge_oh, 0x3, nullptr, children_of(oh_next, row));
}
constexpr Element lamp_head(int32_t bitmap, Point at, int row) {
  return head(icon, bitmap, at, &gauge_oh, 0x7, fail_20_3, children_of(oh_next, row));
}

// Element tree, rows 1 to 30 in drawing order.
constinit StaticImageElement oh_panel =  // 1
    make_static(4608, {0, 0}, &gauge_oh, 0x1, fail_2_1, children_of(oh_next, 0));
constinit IconElement oh_r_gen_reset =  // 2: frame = the variable's value
    make_icon(switch_head(4640, {358, 250}, 1), var(tok_engine2_generator_on), 2, nullptr);
constinit IconElement oh_r_gen_lamp =  // 3
    make_icon(lamp_head(4672, {352, 231}, 2), var(tok_engine2_generator_on), 1, oh_r_gen_lamp_cb);
constinit IconElement oh_ext_pwr_avail_lamp =  // 4
    make_icon(lamp_head(4688, {537, 203}, 3), no_var, 1, oh_ext_pwr_avail_lamp_cb);
constinit IconElement oh_ext_pwr_switch =  // 5
    make_icon(switch_head(4704, {300, 250}, 4), no_var, 2, oh_ext_pwr_sw_cb);
constinit IconElement oh_ext_pwr_on_lamp =  // 6
    make_icon(lamp_head(4720, {297, 227}, 5), no_var, 1, oh_ext_power_on_cb);
constinit IconElement oh_l_bat_switch =  // 7
    make_icon(switch_head(4736, {241, 130}, 6), no_var, 2, oh_l_bat_sw_cb);
constinit IconElement oh_r_bat_switch =  // 8
    make_icon(switch_head(4752, {359, 130}, 7), no_var, 2, oh_r_bat_sw_cb);
constinit IconElement oh_l_avion_switch =  // 9
    make_icon(switch_head(4864, {246, 10}, 8), no_var, 2, oh_l_avion_sw_cb);
constinit IconElement oh_ess_avion_switch =  // 10
    make_icon(switch_head(4880, {298, 11}, 9), no_var, 2, oh_ess_avion_sw_cb);
constinit IconElement oh_r_avion_switch =  // 11
    make_icon(switch_head(4896, {355, 10}, 10), no_var, 2, oh_r_avion_sw_cb);
constinit IconElement oh_l_main_bus_lamp =  // 12
    make_icon(lamp_head(4912, {245, 184}, 11), no_var, 1, oh_l_main_bus_lamp_cb);
constinit IconElement oh_r_main_bus_lamp =  // 13
    make_icon(lamp_head(4928, {354, 184}, 12), no_var, 1, oh_r_main_bus_lamp_cb);
constinit IconElement oh_bus_tie_lamp =  // 14
    make_icon(lamp_head(4944, {299, 134}, 13), no_var, 1, oh_bus_tie_lamp_cb);
constinit IconElement oh_l_bat_lamp =  // 15
    make_icon(lamp_head(4960, {244, 105}, 14), no_var, 1, oh_l_bat_lamp_cb);
constinit IconElement oh_r_bat_lamp =  // 16
    make_icon(lamp_head(4976, {353, 105}, 15), no_var, 1, oh_r_bat_lamp_cb);
constinit IconElement oh_inverter_selector =  // 17
    make_icon(switch_head(4992, {543, 83}, 16), no_var, 3, oh_inverter_sel_cb);
constinit IconElement oh_inverter_lamp =  // 18
    make_icon(lamp_head(5008, {462, 90}, 17), no_var, 1, oh_inverter_lamp_cb);
constinit IconElement oh_start_selector =  // 19
    make_icon(switch_head(5120, {71, 126}, 18), no_var, 3, oh_start_sel_cb);
constinit IconElement oh_land_switch =  // 20: LAND L and R, one picture
    make_icon(switch_head(5136, {14, 249}, 19), var(tok_landing_lights_on), 2, oh_landing_light_cb);
constinit IconElement oh_nav_switch =  // 21
    make_icon(switch_head(5152, {20, 195}, 20), var(tok_nav_lights_on), 2, oh_nav_light_cb);
constinit IconElement oh_bcn_switch =  // 22
    make_icon(switch_head(5168, {64, 197}, 21), var(tok_beacon_lights_on), 2, oh_beacon_cb);
constinit IconElement oh_strobe_switch =  // 23
    make_icon(switch_head(5184, {106, 197}, 22), var(tok_strobe_lights_on), 2, oh_strobe_cb);
constinit IconElement oh_taxi_switch =  // 24
    make_icon(switch_head(5200, {99, 247}, 23), var(tok_taxi_lights_on), 2, oh_taxi_light_cb);
constinit IconElement oh_wing_switch =  // 25
    make_icon(switch_head(5216, {151, 248}, 24), var(tok_wing_lights_on), 2, oh_wing_light_cb);
constinit IconElement oh_seat_belt_switch =  // 26
    make_icon(switch_head(5232, {450, 244}, 25), no_var, 2, oh_seat_belt_cb);
constinit IconElement oh_main_door_lamp =  // 27: MAIN DOOR and MAIN DOOR HANDLE, one picture
    make_icon(lamp_head(5248, {451, 184}, 26), var(tok_main_door_open), 1, oh_door_lamp_cb);
constinit IconElement oh_crew_hatch_lamp =  // 28
    make_icon(lamp_head(5264, {452, 203}, 27), var(tok_crew_hatch_open), 1, oh_door_lamp_cb);
constinit IconElement oh_l_gen_lamp =  // 29: second child of row 2
    make_icon(lamp_head(4656, {244, 231}, 28), var(tok_engine1_generator_on), 1, oh_l_gen_lamp_cb);
constinit IconElement oh_l_gen_reset =  // 30: second child of row 1; frame = the variable's value
    make_icon(switch_head(4624, {240, 250}, 29), var(tok_engine1_generator_on), 2, nullptr);

// oh_next[n] is the child list of the element at drawing-order place n; rows
// 28 to 30 have none.
Element* const oh_next[27][3] = {
    {&oh_r_gen_reset.head, &oh_l_gen_reset.head},  // row 1
    {&oh_r_gen_lamp.head, &oh_l_gen_lamp.head},    // row 2
    {&oh_ext_pwr_avail_lamp.head},                 // rows 3 to 27: a chain
    {&oh_ext_pwr_switch.head},
    {&oh_ext_pwr_on_lamp.head},
    {&oh_l_bat_switch.head},
    {&oh_r_bat_switch.head},
    {&oh_l_avion_switch.head},
    {&oh_ess_avion_switch.head},
    {&oh_r_avion_switch.head},
    {&oh_l_main_bus_lamp.head},
    {&oh_r_main_bus_lamp.head},
    {&oh_bus_tie_lamp.head},
    {&oh_l_bat_lamp.head},
    {&oh_r_bat_lamp.head},
    {&oh_inverter_selector.head},
    {&oh_inverter_lamp.head},
    {&oh_start_selector.head},
    {&oh_land_switch.head},
    {&oh_nav_switch.head},
    {&oh_bcn_switch.head},
    {&oh_strobe_switch.head},
    {&oh_taxi_switch.head},
    {&oh_wing_switch.head},
    {&oh_seat_belt_switch.head},
    {&oh_main_door_lamp.head},
    {&oh_crew_hatch_lamp.head},
};

Element* const oh_elements[] = {&oh_panel.head, nullptr};

// Every child: cursor 5, mouse flags 0x20000000, a mouse function.
constinit MouseRect oh_rects[] = {
    rect_parent(),
    button(295, 256, 49, 44, oh_ext_pwr_click),        // EXT PWR
    button(244, 135, 41, 45, oh_l_bat_click),          // L BAT
    button(352, 135, 41, 45, oh_r_bat_click),          // R BAT
    button(239, 17, 48, 41, oh_l_avion_click),         // L AVION
    button(293, 17, 48, 41, oh_ess_avion_click),       // ESS AVION
    button(349, 17, 48, 41, oh_r_avion_click),         // R AVION
    button(535, 89, 18, 41, oh_inverter_1_click),      // INVERTER 1
    button(554, 89, 18, 41, oh_inverter_off_click),    // INVERTER OFF
    button(573, 89, 18, 41, oh_inverter_2_click),      // INVERTER 2
    button(78, 128, 24, 37, oh_start_l_click),         // START L
    button(107, 128, 24, 37, oh_start_r_click),        // START R
    button(28, 256, 67, 39, oh_landing_light_click),   // LAND
    button(26, 204, 31, 36, oh_nav_light_click),       // NAV
    button(67, 204, 33, 36, oh_beacon_click),          // BCN
    button(109, 204, 33, 36, oh_strobe_click),         // STROBE
    button(111, 256, 35, 39, oh_taxi_light_click),     // TAXI
    button(155, 256, 35, 39, oh_wing_light_click),     // WING
    button(443, 251, 35, 39, oh_seat_belt_click),      // SEAT BELT
    rect_end_parent(),
    rect_end(),
};

// Names of the elements (rows 1 to 30) and of the child rectangles, in order.
constexpr const char* oh_element_names[] = {
    "panel",          "r_gen_reset",     "r_gen_lamp",      "ext_pwr_avail_lamp",
    "ext_pwr",        "ext_pwr_on_lamp", "l_bat",           "r_bat",
    "l_avion",        "ess_avion",       "r_avion",         "l_main_bus_lamp",
    "r_main_bus_lamp", "bus_tie_lamp",   "l_bat_lamp",      "r_bat_lamp",
    "inverter",       "inverter_lamp",   "start",           "land",
    "nav",            "bcn",             "strobe",          "taxi",
    "wing",           "seat_belt",       "main_door_lamp",  "crew_hatch_lamp",
    "l_gen_lamp",     "l_gen_reset",
};
constexpr const char* oh_rect_names[] = {
    "ext_pwr",    "l_bat",        "r_bat",      "l_avion", "ess_avion", "r_avion",
    "inverter_1", "inverter_off", "inverter_2", "start_l", "start_r",   "land",
    "nav",        "bcn",          "strobe",     "taxi",    "wing",      "seat_belt",
};

bool gen1_on() { return oh_vars.is_set<tok_engine1_generator_on>(); }
bool gen2_on() { return oh_vars.is_set<tok_engine2_generator_on>(); }
bool own_var_set(Element* e) { return as<IconElement>(e).var.current != 0.0; }

}  // namespace

constinit GaugeHeader gauge_oh = gauge_header("OH", oh_elements, 599, oh_rects, oh_callback);
constinit GaugeNames gauge_oh_names = gauge_names(gauge_oh, oh_element_names, oh_rect_names);

// Element callbacks.

double KV_CALL oh_r_gen_lamp_cb(Element* e) {
  return lit(!own_var_set(e) && (dc_source_live || has_dc_power() || r_bat_sw));
}
double KV_CALL oh_l_gen_lamp_cb(Element* e) {
  return lit(!own_var_set(e) && (dc_source_live || has_dc_power() || l_bat_sw));
}
double KV_CALL oh_ext_pwr_avail_lamp_cb(Element*) { return lit(ext_power_available); }
double KV_CALL oh_ext_power_on_cb(Element*) { return lit(ext_power_sw && ext_power_available); }
double KV_CALL oh_ext_pwr_sw_cb(Element*) { return switch_frame(ext_power_sw); }
double KV_CALL oh_l_bat_sw_cb(Element*) { return switch_frame(l_bat_sw); }
double KV_CALL oh_r_bat_sw_cb(Element*) { return switch_frame(r_bat_sw); }
double KV_CALL oh_l_avion_sw_cb(Element*) { return switch_frame(l_avion_sw); }
double KV_CALL oh_ess_avion_sw_cb(Element*) { return switch_frame(ess_avion_sw); }
double KV_CALL oh_r_avion_sw_cb(Element*) { return switch_frame(r_avion_sw); }
double KV_CALL oh_l_main_bus_lamp_cb(Element*) {
  return lit(dc_source_live == 0 && !has_dc_power() && l_bat_sw == 1 && !gen1_on());
}
double KV_CALL oh_r_main_bus_lamp_cb(Element*) {
  return lit(dc_source_live == 0 && !has_dc_power() && r_bat_sw == 1 && !gen2_on());
}
double KV_CALL oh_bus_tie_lamp_cb(Element*) {
  return lit(dc_source_live || has_dc_power() || (l_bat_sw && r_bat_sw));
}
double KV_CALL oh_l_bat_lamp_cb(Element*) {
  return lit(gen1_on() ? l_bat_sw == 0 : (dc_source_live && l_bat_sw));
}
double KV_CALL oh_r_bat_lamp_cb(Element*) {
  return lit(gen2_on() ? r_bat_sw == 0 : (dc_source_live && r_bat_sw));
}
double KV_CALL oh_inverter_sel_cb(Element*) {
  switch (inverter_sel) {
    case 0: return 1.0;
    case 2: return 2.0;
    default: return 0.0;  // position 1, and any other value
  }
}
double KV_CALL oh_inverter_lamp_cb(Element*) {
  return lit(!has_avionics_power() && (dc_source_live || l_bat_sw || r_bat_sw));
}
double KV_CALL oh_start_sel_cb(Element*) {
  if (start_l_sel == 1) return 0.0;
  if (start_r_sel == 1) return 2.0;
  return 1.0;  // centre
}
double KV_CALL oh_landing_light_cb(Element*) { return switch_frame(landing_light_sw); }
double KV_CALL oh_nav_light_cb(Element*) { return switch_frame(nav_light_sw); }
double KV_CALL oh_beacon_cb(Element*) { return switch_frame(beacon_sw); }
double KV_CALL oh_strobe_cb(Element*) { return switch_frame(strobe_sw); }
double KV_CALL oh_taxi_light_cb(Element*) { return switch_frame(taxi_light_sw); }

// The WING switch keeps the host's wing lights (the element's variable 0x26d)
// in step, sending the toggle only at the call at which the switch moved and
// only when the lights are not already as the switch asks. Losing DC power
// with the switch on leaves the lights as they are.
double KV_CALL oh_wing_light_cb(Element* e) {
  const bool changed = wing_light_sw != wing_light_prev;
  const bool host_lights_on = own_var_set(e);
  if (wing_light_sw == 1 && has_dc_power()) {
    if (!host_lights_on && changed) send_key_event(key_wing_lights_toggle, 0);
  } else if (host_lights_on && changed) {
    send_key_event(key_wing_lights_toggle, 0);
  }
  wing_light_prev = wing_light_sw;
  return switch_frame(wing_light_sw);
}

// The chime sounds once per switch-on with DC power, and again when power
// returns with the sign on.
double KV_CALL oh_seat_belt_cb(Element*) {
  if (seat_belt_sw == 1 && has_dc_power()) {
    if (seat_belt_chime_armed == 1) {
      voice_play(voice_cs, 100, 0);
      seat_belt_chime_armed = 0;
    }
  } else {
    seat_belt_chime_armed = 1;
  }
  return switch_frame(seat_belt_sw);
}

double KV_CALL oh_door_lamp_cb(Element* e) {
  return lit(own_var_set(e) && (dc_source_live || l_bat_sw || r_bat_sw));
}

namespace {

// Pre-update steps, run by oh_callback in this order.

void oh_update_ext_pwr() {
  const bool parking_brake = oh_vars.is_set<tok_parking_brake_set>();
  const bool on_ground = oh_vars.is_set<tok_on_ground>();
  const double ground_speed_mps = oh_vars.value<tok_ground_speed_mps>();
  ext_power_available = (parking_brake && on_ground && ground_speed_mps < 1.0) ? 1 : 0;
}

void oh_update_sources() {
  const bool ext_power_in_use = ext_power_available == 1 && ext_power_sw == 1;
  dc_source_live = (ext_power_in_use || gen1_on() || gen2_on()) ? 1 : 0;
  if (ext_power_in_use)
    voice_play(voice_fan, 50, 1);
  else
    voice_stop(voice_fan);
}

void oh_update_dc_bus() {
  const bool any_avion = l_avion_sw == 1 || ess_avion_sw == 1 || r_avion_sw == 1;
  if (any_avion && (gen1_on() || gen2_on() || dc_source_live)) {
    dc_bus_powered = 1;
    voice_play(voice_dc_gen, 50, 1);
  } else {
    dc_bus_powered = 0;
    voice_stop(voice_dc_gen);
  }
  // The tone sounds once each time the last of the three switches comes on,
  // whatever the power state.
  if (l_avion_sw == 1 && ess_avion_sw == 1 && r_avion_sw == 1) {
    if (ap_warn_armed == 1) {
      voice_play(voice_ap_warn, 100, 0);
      ap_warn_armed = 0;
    }
  } else {
    ap_warn_armed = 1;
  }
}

void oh_update_avionics() {
  avionics_powered = (has_dc_power() && (inverter_sel == 1 || inverter_sel == 2)) ? 1 : 0;
}

// A start selection springs back to the centre when that engine's generator
// comes on line or 12 s after the latest selection of either side (they share
// one time stamp). The elapsed time is taken across the clock's wrap, so a
// selection made just before the wrap still times out.
void oh_update_start() {
  if (gen1_on()) {
    start_l_sel = 0;
    start_l_timing = 0;
  }
  if (gen2_on()) {
    start_r_sel = 0;
    start_r_timing = 0;
  }
  const uint32_t now_ms = platform_clock_ms();
  if (start_l_timing == 0 && start_l_sel == 1) {
    start_l_timing = 1;
    start_time_ms = now_ms;
  }
  if (start_r_timing == 0 && start_r_sel == 1) {
    start_r_timing = 1;
    start_time_ms = now_ms;
  }
  if ((start_l_sel == 1 || start_r_sel == 1) &&
      clock_elapsed_ms(now_ms, start_time_ms) > start_timeout_ms) {
    start_l_sel = start_r_sel = 0;
    start_l_timing = start_r_timing = 0;
  }
  if (start_l_sel == 1 && has_dc_power()) send_key_event(key_engine1_start, 1);
  if (start_r_sel == 1 && has_dc_power()) send_key_event(key_engine2_start, 1);
}

}  // namespace

void KV_CALL oh_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (!gauge_variables(oh_vars, service)) return;
  oh_update_ext_pwr();
  oh_update_sources();
  oh_update_dc_bus();
  oh_update_avionics();
  oh_update_start();
}

