/*
 * Gives the shared cockpit state its load-time values, constant-initialised so that no start-up
 * code can read a variable before it is set, and answers the OFF flags from the avionics flag.
 */
#include "frame/cockpit_state.h"

// Both power flags start at 1, so the OFF flags stay hidden until avionics_powered becomes 0.
constinit int32_t dc_bus_powered = 1;
constinit int32_t avionics_powered = 1;
constinit int32_t ext_power_sw = 0;
constinit int32_t ext_power_available = 0;

constinit int32_t nav_light_sw = 1;
constinit int32_t landing_light_sw = 0;
constinit int32_t beacon_sw = 0;
constinit int32_t strobe_sw = 0;
constinit int32_t taxi_light_sw = 0;

constinit double decision_height = 200.0;
constinit int32_t dh_alert = 0;
constinit double dh_alert_start_ms = 0.0;
constinit int32_t vs_mode_active = 0;
constinit int32_t climb_mode = 0;
constinit double radio_altitude_ft = 0.0;
constinit double speed_ref_kt = 120.0;

constinit int32_t gear_test_active = 0;
constinit double gear_test_start_ms = 0.0;
constinit double tcas_mode = 0.0;
constinit double tcas_test_phase = 0.0;
constinit int32_t engine1_rpm_low = 0;
constinit int32_t engine2_rpm_low = 0;

double KV_CALL off_flag_cb(Element*) { return avionics_powered == 0 ? 0.0 : -1.0; }
