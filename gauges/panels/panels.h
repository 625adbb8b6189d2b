// The overhead and glareshield panels: their module-wide switch and logic
// state, and every element callback and mouse function their rows and
// rectangles name (some shared with other gauges).
#pragma once

#include <cstdint>

#include "frame/element_model.h"
#include "frame/numeric.h"
#include "frame/records.h"

// Overhead switches and electrical logic; flags hold 0 or 1.
extern int32_t l_bat_sw;
extern int32_t r_bat_sw;
extern int32_t l_avion_sw;
extern int32_t ess_avion_sw;
extern int32_t r_avion_sw;
extern int32_t inverter_sel;  // 1 (position 1), 0 (OFF), 2 (position 2)
extern int32_t start_l_sel;
extern int32_t start_r_sel;
extern int32_t start_l_timing;
extern int32_t start_r_timing;
extern double start_time_ms;  // clock reading of the latest start selection
extern int32_t dc_source_live;
extern int32_t wing_light_sw;
extern int32_t wing_light_prev;
extern int32_t seat_belt_sw;
extern int32_t seat_belt_chime_armed;
extern int32_t ap_warn_armed;

// Glareshield altitude alerter.
extern double alt_alert_within;  // 1.0 inside the 50 to 700 ft band with altitude hold on
extern int32_t alt_alert_armed;

// OH lamps and switches.
double KV_CALL oh_r_gen_lamp_cb(Element*);
double KV_CALL oh_l_gen_lamp_cb(Element*);
double KV_CALL oh_ext_pwr_avail_lamp_cb(Element*);
// The EXT PWR ON lamp: lit (0) while external power is switched on and
// available, dark (-1) otherwise. Also the GND OP lamp of GOP.
double KV_CALL oh_ext_power_on_cb(Element*);
double KV_CALL oh_ext_pwr_sw_cb(Element*);
double KV_CALL oh_l_bat_sw_cb(Element*);
double KV_CALL oh_r_bat_sw_cb(Element*);
double KV_CALL oh_l_avion_sw_cb(Element*);
double KV_CALL oh_ess_avion_sw_cb(Element*);
double KV_CALL oh_r_avion_sw_cb(Element*);
double KV_CALL oh_l_main_bus_lamp_cb(Element*);
double KV_CALL oh_r_main_bus_lamp_cb(Element*);
double KV_CALL oh_bus_tie_lamp_cb(Element*);
double KV_CALL oh_l_bat_lamp_cb(Element*);
double KV_CALL oh_r_bat_lamp_cb(Element*);
double KV_CALL oh_inverter_sel_cb(Element*);
double KV_CALL oh_inverter_lamp_cb(Element*);
double KV_CALL oh_start_sel_cb(Element*);
double KV_CALL oh_landing_light_cb(Element*);
double KV_CALL oh_nav_light_cb(Element*);
double KV_CALL oh_beacon_cb(Element*);
double KV_CALL oh_strobe_cb(Element*);
double KV_CALL oh_taxi_light_cb(Element*);
double KV_CALL oh_wing_light_cb(Element*);
double KV_CALL oh_seat_belt_cb(Element*);
double KV_CALL oh_door_lamp_cb(Element*);

// OH mouse functions: each flips its switch or sets its selector, and answers 1.
// The five light toggles are in gauges/panels/light_switches.h.
inline constexpr MouseFunction oh_ext_pwr_click = toggle_click<ext_power_sw>;
inline constexpr MouseFunction oh_l_bat_click = toggle_click<l_bat_sw>;
inline constexpr MouseFunction oh_r_bat_click = toggle_click<r_bat_sw>;
inline constexpr MouseFunction oh_l_avion_click = toggle_click<l_avion_sw>;
inline constexpr MouseFunction oh_ess_avion_click = toggle_click<ess_avion_sw>;
inline constexpr MouseFunction oh_r_avion_click = toggle_click<r_avion_sw>;
inline constexpr MouseFunction oh_inverter_1_click = set_click<inverter_sel, 1>;
inline constexpr MouseFunction oh_inverter_off_click = set_click<inverter_sel, 0>;
inline constexpr MouseFunction oh_inverter_2_click = set_click<inverter_sel, 2>;
inline constexpr MouseFunction oh_start_l_click = set_click<start_l_sel, 1>;
inline constexpr MouseFunction oh_start_r_click = set_click<start_r_sel, 1>;
inline constexpr MouseFunction oh_wing_light_click = toggle_click<wing_light_sw>;
inline constexpr MouseFunction oh_seat_belt_click = toggle_click<seat_belt_sw>;

// GS lamps, drums and readouts.
double KV_CALL gs_mode_lamp_cb(Element*);
double KV_CALL gs_vs_lamp_cb(Element*);
double KV_CALL gs_alt_sel_100_cb(Element*);
double KV_CALL gs_alt_sel_1000_cb(Element*);
double KV_CALL gs_alt_sel_10000_cb(Element*);
double KV_CALL gs_alt_alert_cb(Element*);
double KV_CALL gs_nav_xfr_lamp_cb(Element*);
double KV_CALL gs_climb_lamp_cb(Element*);
// A radio frequency readout from the packed-decimal value in the string's first
// variable slot: "%.2f" of the frequency with avionics power, six spaces and 999
// without. Also the COM readout of RDO.
double KV_CALL gs_frequency_cb(Element*);

// GS mouse functions.
int32_t KV_CALL gs_alt_sel_dec_click(const Point*, uint32_t);
int32_t KV_CALL gs_alt_sel_inc_click(const Point*, uint32_t);
int32_t KV_CALL gs_dh_dec_click(const Point*, uint32_t);
int32_t KV_CALL gs_dh_inc_click(const Point*, uint32_t);
int32_t KV_CALL gs_ra_test_click(const Point*, uint32_t);
int32_t KV_CALL gs_climb_click(const Point*, uint32_t);

// The gauge callbacks are declared with the catalogue (frame/catalogue.h).

