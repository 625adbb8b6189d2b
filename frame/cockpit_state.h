// The module-wide state that one gauge writes and others read. Set at load,
// never reset. Flags are 0 or 1; time stamps hold the millisecond clock.
//
// KV_MODULE_STATE lists every module-wide variable of every gauge (the voice
// handles belong to the sound subsystem): each is defined, with its initial
// value, in the file of the gauge that owns it, and added here. Tests save
// and restore them all through this one list (save_cockpit_state), and a test
// compares the list with the module's symbols, so a new variable cannot be
// forgotten.
#pragma once

#include <cstdint>

#include "frame/records.h"

// The state of the RPM1 main door step (gauges/engines/rpm1.cpp).
enum class MainDoorState : int32_t { initial, generators_off, generator_on };

// X(type, name)
#define KV_MODULE_STATE(X)                                                                     \
  /* shared: electrical, lights, guidance, tests and traffic */                               \
  X(int32_t, dc_bus_powered) X(int32_t, avionics_powered) X(int32_t, ext_power_sw)             \
  X(int32_t, ext_power_available) X(int32_t, nav_light_sw) X(int32_t, landing_light_sw)        \
  X(int32_t, beacon_sw) X(int32_t, strobe_sw) X(int32_t, taxi_light_sw)                        \
  X(double, decision_height) X(int32_t, dh_alert) X(double, dh_alert_start_ms)                 \
  X(int32_t, vs_mode_active) X(int32_t, climb_mode) X(double, radio_altitude_ft)               \
  X(double, speed_ref_kt) X(int32_t, gear_test_active) X(double, gear_test_start_ms)           \
  X(double, tcas_mode) X(double, tcas_test_phase) X(int32_t, engine1_rpm_low)                  \
  X(int32_t, engine2_rpm_low)                                                                  \
  /* OH */                                                                                     \
  X(int32_t, l_bat_sw) X(int32_t, r_bat_sw) X(int32_t, l_avion_sw) X(int32_t, ess_avion_sw)    \
  X(int32_t, r_avion_sw) X(int32_t, inverter_sel) X(int32_t, start_l_sel)                      \
  X(int32_t, start_r_sel) X(int32_t, start_l_timing) X(int32_t, start_r_timing)                \
  X(double, start_time_ms) X(int32_t, dc_source_live) X(int32_t, wing_light_sw)                \
  X(int32_t, wing_light_prev) X(int32_t, seat_belt_sw) X(int32_t, seat_belt_chime_armed)       \
  X(int32_t, ap_warn_armed)                                                                    \
  /* GS */                                                                                     \
  X(double, alt_alert_within) X(int32_t, alt_alert_armed)                                      \
  /* PFD, ND, ASI */                                                                           \
  X(double, dh_inhibit) X(int32_t, dh_blink_on) X(int32_t, pfd_vor_scale_shown)                \
  X(int32_t, hdg_bug_side) X(double, nd_course_angle) X(double, tas_kt) X(double, asi_bug_kt)  \
  /* GPWS, TCAS */                                                                             \
  X(int32_t, gpws_gs_alert) X(int32_t, gpws_warning_lamp) X(int32_t, gpws_gs_inhibited)        \
  X(double, gpws_test_running) X(double, gpws_test_start_ms) X(double, gpws_test_phase)        \
  X(int32_t, gpws_test_terrain_lamp) X(int32_t, gpws_test_gs_voiced)                           \
  X(int32_t, gpws_test_pullup_voiced) X(double, tcas_test_start_ms)                            \
  /* SATT, CLK */                                                                              \
  X(int32_t, satt_gyro_flag) X(int32_t, satt_pitch_topple_started)                             \
  X(int32_t, satt_bank_topple_started) X(double, satt_pitch_topple_start_ms)                   \
  X(double, satt_bank_topple_start_ms) X(double, satt_pitch_drift) X(double, satt_bank_drift)  \
  X(int32_t, satt_pitch_erect_started) X(int32_t, satt_bank_erect_started)                     \
  X(double, satt_pitch_erect_start_ms) X(double, satt_bank_erect_start_ms)                     \
  X(int32_t, satt_pitch_erected) X(int32_t, satt_bank_erected) X(int32_t, clk_chrono_state)    \
  X(double, clk_chrono_value)                                                                  \
  /* LDG, PWR */                                                                               \
  X(int32_t, lights_adopted) X(int32_t, landing_light_prev) X(int32_t, nav_light_prev)         \
  X(int32_t, beacon_prev) X(int32_t, strobe_prev) X(int32_t, taxi_light_prev)                  \
  X(int32_t, cond1_anim_state) X(int32_t, cond2_anim_state) X(double, cond1_start_ms)          \
  X(double, cond2_start_ms)                                                                    \
  /* RPM1 */                                                                                   \
  X(int32_t, both_low_level) X(MainDoorState, main_door_state)

#define KV_DECLARE_STATE(type, name) extern type name;
KV_MODULE_STATE(KV_DECLARE_STATE)
#undef KV_DECLARE_STATE

// A copy of every module-wide variable, for tests that change them.
struct CockpitState {
#define KV_STATE_MEMBER(type, name) type name;
  KV_MODULE_STATE(KV_STATE_MEMBER)
#undef KV_STATE_MEMBER
};

inline CockpitState save_cockpit_state() {
  CockpitState s;
#define KV_STATE_SAVE(type, name) s.name = ::name;
  KV_MODULE_STATE(KV_STATE_SAVE)
#undef KV_STATE_SAVE
  return s;
}

inline void restore_cockpit_state(const CockpitState& s) {
#define KV_STATE_RESTORE(type, name) ::name = s.name;
  KV_MODULE_STATE(KV_STATE_RESTORE)
#undef KV_STATE_RESTORE
}

// The names of the list, in its order.
inline constexpr const char* module_state_names[] = {
#define KV_STATE_NAME(type, name) #name,
    KV_MODULE_STATE(KV_STATE_NAME)
#undef KV_STATE_NAME
};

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
