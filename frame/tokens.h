// Every host variable the panel reads, by token, in one table: the name a
// gauge uses (its unit in the name), the token number, whether the value is
// carried as an integer in the low 32 bits of the slot (packed-decimal digits,
// a flag word, a small code), the value the host starts with, and the role the
// gauges give it. The module names its slots by these constants; the host's
// variable table (host/variable_table.cpp) and docs/host-variables.md are made
// from and checked against the same list. Sorted by token.
//
// Unit words: _deg degrees, _ft feet, _m metres, _kt knots, _mps metres per
// second, _nm nautical miles, _fpm feet per minute, _pct percent, _bcd packed
// decimal; _on / _open / _set / _engaged / _received are flags (non-zero while
// true); _raw is the host's own scale, told in the role.
#pragma once

#include <cstdint>

// X(name, token, integer, initial, role)
#define KV_TOKENS(X)                                                                                \
  X(tok_ground_elevation_256th_m, 0x0002, false, 0.0, "ground elevation, 1/256 metre")              \
  X(tok_clock_hour, 0x0003, false, 0.0, "clock hour")                                               \
  X(tok_clock_minute, 0x0004, false, 0.0, "clock minute")                                           \
  X(tok_clock_second, 0x0005, false, 0.0, "clock second")                                           \
  X(tok_strobe_lights_on, 0x000b, false, 0.0, "strobe light state, non-zero while lit")             \
  X(tok_keep_on_state, 0x000d, false, 0.0,                                                          \
    "state the glareshield keeps on through key event 0x10218")                                    \
  X(tok_landing_lights_on, 0x000e, false, 0.0, "landing light state, non-zero while lit")           \
  X(tok_adf_khz_bcd, 0x0010, true, 0.0, "ADF frequency, four whole digits, packed decimal")         \
  X(tok_adf_tenths_bcd, 0x0012, true, 0.0, "ADF frequency tenths, packed decimal (lowest digit)")   \
  X(tok_com_mhz_bcd, 0x0017, true, 0.0,                                                             \
    "COM frequency, packed decimal, leading 1 of the MHz implied")                                 \
  X(tok_left_nav_mhz_bcd, 0x0018, true, 0.0,                                                        \
    "left NAV radio frequency, packed decimal, leading 1 implied")                                 \
  X(tok_right_nav_mhz_bcd, 0x001b, true, 0.0,                                                       \
    "right NAV radio frequency, packed decimal, leading 1 implied")                                \
  X(tok_nav1_dme_nm, 0x001f, false, 0.0, "NAV1 DME distance, nautical miles")                       \
  X(tok_nav2_dme_nm, 0x0023, false, 0.0, "NAV2 DME distance, nautical miles")                       \
  X(tok_transponder_code_bcd, 0x0026, true, 0.0, "transponder code, packed decimal")                \
  X(tok_single_bar_bearing_deg, 0x0027, false, 0.0, "bearing of the single-bar pointer, degrees")   \
  X(tok_nav1_deviation_raw, 0x0028, false, 0.0, "NAV1 lateral course deviation, host units")        \
  X(tok_glideslope_deviation_raw, 0x0029, false, 0.0,                                               \
    "glide-slope deviation, host units, negative below the slope")                                 \
  X(tok_nav1_to_from, 0x002b, true, 0.0, "TO/FROM state; 2 means FROM")                             \
  X(tok_glideslope_received, 0x002c, false, 0.0, "glide-slope signal flag, non-zero while received") \
  X(tok_nav1_course_deg, 0x002d, false, 0.0, "NAV1 selected course, degrees")                       \
  X(tok_nav1_flags, 0x002e, true, 0.0,                                                              \
    "NAV1 receiver flag word: 0x80 localizer, 0x01/0x02/0x04 signal")                              \
  X(tok_ann_watched_code, 0x0036, false, 0.0, "watched for the values 70, 75 and 79")               \
  X(tok_nav2_flags, 0x0037, true, 0.0, "NAV2 receiver flag word: 0x80 localizer")                   \
  X(tok_double_bar_bearing_deg, 0x003b, false, 0.0, "bearing of the double-bar pointer, degrees")   \
  X(tok_on_ground, 0x003c, false, 0.0, "on-ground flag, non-zero on the ground")                    \
  X(tok_indicated_airspeed_kt, 0x003d, false, 0.0, "indicated airspeed, knots")                     \
  X(tok_vertical_speed_raw, 0x0041, false, 0.0,                                                     \
    "vertical speed; times 0.76884375 gives feet per minute")                                      \
  X(tok_slip_ball_raw, 0x0045, false, 0.0, "slip ball deflection, -127 to 127")                     \
  X(tok_altitude_m, 0x0049, false, 0.0, "aircraft altitude, metres")                                \
  X(tok_indicated_altitude_ft, 0x004a, false, 0.0, "indicated altitude, feet")                      \
  X(tok_baro_setting, 0x004c, false, 0.0, "barometric setting, shown with two decimals")            \
  X(tok_standby_pitch_deg, 0x004d, false, 0.0, "pitch of the standby attitude, degrees")            \
  X(tok_pitch_deg, 0x004e, false, 0.0, "pitch angle, degrees")                                      \
  X(tok_bank_360_deg, 0x004f, false, 0.0, "bank, degrees, 0 to 360")                                \
  X(tok_bank_deg, 0x0050, false, 0.0, "bank angle, degrees")                                        \
  X(tok_tooltip_heading_deg, 0x0053, false, 0.0, "present heading of the tooltip, degrees")         \
  X(tok_heading_deg, 0x0054, false, 0.0, "heading, degrees, 0 to 360")                              \
  X(tok_autopilot_engaged, 0x0067, false, 0.0, "autopilot engaged, non-zero")                       \
  X(tok_nav_mode_engaged, 0x0069, false, 0.0, "NAV mode engaged, non-zero")                         \
  X(tok_heading_mode_engaged, 0x006a, false, 0.0, "heading mode engaged, non-zero")                 \
  X(tok_heading_bug_deg, 0x006b, false, 0.0, "heading bug, degrees, 0 to 360")                      \
  X(tok_altitude_hold_engaged, 0x006c, false, 0.0, "altitude hold engaged, non-zero")               \
  X(tok_selected_altitude_ft, 0x006d, false, 0.0, "selected altitude, feet")                        \
  X(tok_approach_mode_engaged, 0x0070, false, 0.0, "approach mode engaged, non-zero")               \
  X(tok_yaw_damper_engaged, 0x0072, false, 0.0, "yaw damper engaged, non-zero")                     \
  X(tok_vs_target_fpm, 0x0078, false, 0.0,                                                          \
    "autopilot vertical speed target, feet per minute, signed")                                    \
  X(tok_engine1_power_lever_raw, 0x0080, false, 0.0,                                                \
    "engine 1 power lever: 16384 full, 0 idle, negative beta/reverse")                             \
  X(tok_engine1_condition_lever_raw, 0x0082, false, 0.0, "engine 1 condition lever; 0 is fuel off") \
  X(tok_engine1_generator_on, 0x0083, false, 0.0, "engine 1 generator, non-zero while on line")     \
  X(tok_engine1_oil_temp_raw, 0x0093, false, 0.0,                                                   \
    "engine 1 oil temperature, host units (16382 shows 140)")                                      \
  X(tok_engine1_oil_press_raw, 0x0094, false, 0.0,                                                  \
    "engine 1 oil pressure, host units (16382 shows 55)")                                          \
  X(tok_engine2_power_lever_raw, 0x00a3, false, 0.0,                                                \
    "engine 2 power lever: 16384 full, 0 idle, negative beta/reverse")                             \
  X(tok_engine2_condition_lever_raw, 0x00a5, false, 0.0, "engine 2 condition lever; 0 is fuel off") \
  X(tok_engine2_generator_on, 0x00a6, false, 0.0, "engine 2 generator, non-zero while on line")     \
  X(tok_engine2_oil_temp_raw, 0x00b6, false, 0.0,                                                   \
    "engine 2 oil temperature, host units (16382 shows 140)")                                      \
  X(tok_engine2_oil_press_raw, 0x00b7, false, 0.0,                                                  \
    "engine 2 oil pressure, host units (16382 shows 55)")                                          \
  X(tok_engine2_fuel_quantity_raw, 0x012f, false, 0.0,                                              \
    "engine 2 fuel quantity; times 6.69922 gives pounds")                                          \
  X(tok_engine1_fuel_quantity_raw, 0x0130, false, 0.0,                                              \
    "engine 1 fuel quantity; times 6.69922 gives pounds")                                          \
  X(tok_roll_trim_raw, 0x0139, false, 0.0, "roll trim, 16384 full deflection")                      \
  X(tok_yaw_trim_raw, 0x013c, false, 0.0, "yaw trim, 16384 full deflection")                        \
  X(tok_pitch_trim_raw, 0x013d, false, 0.0, "pitch trim, 16384 full deflection")                    \
  X(tok_parking_brake_set, 0x0143, false, 0.0, "parking brake, non-zero while set")                 \
  X(tok_flap_handle_raw, 0x0148, false, 0.0, "flap handle; times 35/16384 gives degrees")           \
  X(tok_flap_extension_raw, 0x0149, false, 0.0,                                                     \
    "flap position, host units; below 8000 not set for landing")                                   \
  X(tok_flap_position_raw, 0x014a, false, 0.0, "flap position; times 35/16384 gives degrees")       \
  X(tok_gear_lever, 0x014b, false, 0.0, "gear lever: 0 up, positive down")                          \
  X(tok_nose_gear_raw, 0x014c, false, 0.0, "nose gear position: above 15500 down and locked")       \
  X(tok_left_gear_raw, 0x014d, false, 0.0,                                                          \
    "left main gear position: 0 fully up, above 15500 down and locked")                            \
  X(tok_right_gear_raw, 0x014e, false, 0.0, "right main gear position: above 15500 down and locked") \
  X(tok_marker_beacon, 0x0162, false, 0.0, "marker beacon: 1 outer, 2 middle, 3 inner")             \
  X(tok_crew_hatch_open, 0x016a, false, 0.0, "crew hatch, non-zero while open")                     \
  X(tok_beacon_lights_on, 0x0170, false, 0.0, "beacon light state, non-zero while lit")             \
  X(tok_taxi_lights_on, 0x0171, false, 0.0, "taxi light state, non-zero while lit")                 \
  X(tok_engine1_torque_raw, 0x0194, false, 0.0, "engine 1 torque; 9000 is 100 percent")             \
  X(tok_engine2_torque_raw, 0x01bb, false, 0.0, "engine 2 torque; 9000 is 100 percent")             \
  X(tok_engine1_ignition_on, 0x0233, false, 0.0, "engine 1 ignition, non-zero while on")            \
  X(tok_engine2_ignition_on, 0x023d, false, 0.0, "engine 2 ignition, non-zero while on")            \
  X(tok_nav_lights_on, 0x026b, false, 0.0, "navigation light state, non-zero while lit")            \
  X(tok_wing_lights_on, 0x026d, false, 0.0, "wing light state, non-zero while lit")                 \
  X(tok_engine1_rpm_pct, 0x0270, false, 0.0, "engine 1 RPM, percent")                               \
  X(tok_engine1_prop_rpm_raw, 0x0271, false, 0.0, "engine 1 propeller RPM; times 13 gives RPM")     \
  X(tok_engine1_turbine_temp_rankine, 0x0277, false, 0.0,                                           \
    "engine 1 turbine temperature, degrees Rankine")                                               \
  X(tok_engine1_fuel_flow_raw, 0x027e, false, 0.0,                                                  \
    "engine 1 fuel flow, as the dial reads it (0 to 1000)")                                        \
  X(tok_engine2_rpm_pct, 0x0283, false, 0.0, "engine 2 RPM, percent")                               \
  X(tok_engine2_prop_rpm_raw, 0x0284, false, 0.0, "engine 2 propeller RPM; times 13 gives RPM")     \
  X(tok_engine2_turbine_temp_rankine, 0x028a, false, 0.0,                                           \
    "engine 2 turbine temperature, degrees Rankine")                                               \
  X(tok_engine2_fuel_flow_raw, 0x0291, false, 0.0,                                                  \
    "engine 2 fuel flow, as the dial reads it (0 to 1000)")                                        \
  X(tok_flight_director_on, 0x0318, false, 0.0, "flight director switch, 1.0 when on")              \
  X(tok_fd_pitch_cmd_deg, 0x0319, false, 0.0, "flight director pitch command, degrees")             \
  X(tok_fd_bank_cmd_deg, 0x031a, false, 0.0, "flight director bank command, degrees")               \
  X(tok_ground_speed_mps, 0x0340, false, 0.0, "ground speed, metres per second")                    \
  X(tok_nav_source_gps, 0x0350, false, 0.0, "navigation source: 0 NAV, 1 GPS")                      \
  X(tok_main_door_open, 0x0364, false, 0.0, "main door, non-zero while open")

// Turns one table row into one constant and drops the integer flag, starting value and role, so
// the row for tok_clock_hour becomes `inline constexpr uint32_t tok_clock_hour = 0x0003;`. All
// five parameters must stay in the list even though two are used, because KV_TOKENS passes five
// arguments for each row. Commas inside a role do no harm, since the role is a string literal and
// counts as one argument. `inline` lets many source files include the header and share one
// definition of each constant, and `constexpr` lets the names serve as case labels, array sizes
// and template arguments.
#define KV_TOKEN_CONSTANT(name, token, integer, initial, role) \
  inline constexpr uint32_t name = token;
// The expansion happens here, so KV_TOKEN_CONSTANT has to be defined before this line and can be
// dropped right after it, while KV_TOKENS stays defined for other expansions of the same rows. No
// semicolon follows because each row's expansion ends with its own. Two rows with the same name
// fail to compile as a redefinition, but two names with the same token number compile without
// complaint, so a new row's number has to be checked against its neighbours; the sorted order
// makes that easy. The whole table expands on this one line, so an error in a row may be reported
// here.
KV_TOKENS(KV_TOKEN_CONSTANT)
#undef KV_TOKEN_CONSTANT

// Bits of the NAV receiver flag words (tok_nav1_flags, tok_nav2_flags).
inline constexpr uint32_t nav_flag_localizer = 0x80;
// A mask of three bits, 0x07, not a single flag: `word & nav_flags_signal` is non-zero when at
// least one of them is set, while comparing the result with the mask asks for all three. A word of
// 0x82 gives 0x02, so a signal bit is set beside the localizer bit; 0x80 gives 0, the localizer
// bit alone. The mask shares no bit with nav_flag_localizer, so the two tests are independent.
// Both flag words are marked integer in the table, so the masks apply to the low 32 bits of the
// slot, not to the slot read as a double. The table lists these signal bits for NAV1 only; its
// NAV2 row names just 0x80.
inline constexpr uint32_t nav_flags_signal = 0x01 | 0x02 | 0x04;
