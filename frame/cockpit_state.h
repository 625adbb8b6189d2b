// The module-wide state that one gauge writes and others read. Set at load,
// never reset. Flags are 0 or 1; time stamps hold the millisecond clock.
#pragma once

#include <cstdint>

#include "frame/records.h"

// Electrical state, computed by the overhead panel at every pre-update.
extern int32_t dc_bus_powered;
extern int32_t avionics_powered;
extern int32_t ext_power_sw;
extern int32_t ext_power_available;

// "Powered", as every reader asks it: the DC bus is powered (a source on line
// and an AVION switch on), and the avionics are powered (the bus and the
// INVERTER not OFF). Both flags hold 0 or 1.
inline bool has_dc_power() { return dc_bus_powered != 0; }
inline bool has_avionics_power() { return avionics_powered != 0; }

// Light switches, flipped by the overhead panel and the light gauges.
extern int32_t nav_light_sw;
extern int32_t landing_light_sw;
extern int32_t beacon_sw;
extern int32_t strobe_sw;
extern int32_t taxi_light_sw;

// Flight guidance and decision height.
extern double decision_height;  // feet
extern int32_t dh_alert;
extern double dh_alert_start_ms;
extern int32_t vs_mode_active;
extern int32_t climb_mode;  // 0 none, 1..3 profiles
extern double radio_altitude_ft;
extern double speed_ref_kt;

// Tests and traffic.
extern int32_t gear_test_active;
extern double gear_test_start_ms;
extern double tcas_mode;
extern double tcas_test_phase;
extern int32_t engine1_rpm_low;
extern int32_t engine2_rpm_low;

// OFF flags of the airspeed, altimeter and navigation instruments: shown
// (frame 0) without avionics power, hidden (-1) otherwise.
double KV_CALL off_flag_cb(Element*);
