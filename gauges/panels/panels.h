// The overhead and glareshield panels: their module-wide switch and logic
// state, the callbacks other gauges share with them, and the small numeric
// helpers their logic and readouts use.
#pragma once

#include <cstdint>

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

// The EXT PWR ON lamp: lit (0) while external power is switched on and
// available, dark (-1) otherwise. Also the GND OP lamp of GOP.
double KV_CALL oh_ext_power_on_cb(Element*);

// A radio frequency readout from the packed-decimal value in the string's first
// variable slot: "%.2f" of the frequency with avionics power, six spaces and 999
// without. Also the COM readout of RDO.
double KV_CALL gs_frequency_cb(Element*);

// The gauge callbacks are declared with the catalogue (frame/catalogue.h).

