// Every key event the panel sends or names in a mouse rectangle, in one
// table: the name a gauge uses, the event number, and what the event does, in
// our words. The module sends them through send_key_event (or the host sends
// a rectangle's event itself); the host shows the description beside the
// number. Sorted by number. What the simulator does with an event is its own;
// "the host's own action" marks an event whose effect the panel does not rely
// on.
#pragma once

#include <cstdint>

// X(name, number, description)
#define KV_KEY_EVENTS(X)                                                                          \
  X(key_gear_lever_toggle, 0x10022, "moves the landing gear lever to its other position")         \
  X(key_autopilot_engage, 0x1002c, "engages or releases the autopilot")                           \
  X(key_ann_code_79, 0x10034, "annunciator signal sent while the watched code is 79")             \
  X(key_com_mhz_dec, 0x10064, "COM radio: whole megahertz down")                                  \
  X(key_com_mhz_inc, 0x10065, "COM radio: whole megahertz up")                                    \
  X(key_com_fraction_dec, 0x10066, "COM radio: fraction of the megahertz down")                   \
  X(key_com_fraction_inc, 0x10067, "COM radio: fraction of the megahertz up")                     \
  X(key_left_nav_mhz_dec, 0x10068, "left NAV radio: whole megahertz down")                        \
  X(key_left_nav_mhz_inc, 0x10069, "left NAV radio: whole megahertz up")                          \
  X(key_left_nav_fraction_dec, 0x1006a, "left NAV radio: fraction of the megahertz down")         \
  X(key_left_nav_fraction_inc, 0x1006b, "left NAV radio: fraction of the megahertz up")           \
  X(key_right_nav_mhz_dec, 0x1006c, "right NAV radio: whole megahertz down")                      \
  X(key_right_nav_mhz_inc, 0x1006d, "right NAV radio: whole megahertz up")                        \
  X(key_right_nav_fraction_dec, 0x1006e, "right NAV radio: fraction of the megahertz down")       \
  X(key_right_nav_fraction_inc, 0x1006f, "right NAV radio: fraction of the megahertz up")         \
  X(key_adf_hundreds_inc, 0x10070, "ADF radio: the first two digits up")                          \
  X(key_adf_tens_inc, 0x10071, "ADF radio: the third digit up")                                   \
  X(key_adf_units_inc, 0x10072, "ADF radio: the fourth digit up")                                 \
  X(key_transponder_digit1_inc, 0x10073, "transponder code: first digit up")                      \
  X(key_transponder_digit2_inc, 0x10074, "transponder code: second digit up")                     \
  X(key_transponder_digit3_inc, 0x10075, "transponder code: third digit up")                      \
  X(key_transponder_digit4_inc, 0x10076, "transponder code: fourth digit up")                     \
  X(key_clock_knob_dec, 0x10079, "clock knob turned left (the host's own action)")                \
  X(key_clock_knob_inc, 0x1007a, "clock knob turned right (the host's own action)")               \
  X(key_nav1_course_dec, 0x1007e, "NAV1 selected course down")                                    \
  X(key_nav1_course_inc, 0x1007f, "NAV1 selected course up")                                      \
  X(key_ann_code_done, 0x10081, "annunciator signal sent after each coded signal")                \
  X(key_ann_code_70_75, 0x100a4, "annunciator signal sent while the watched code is 70 or 75")    \
  X(key_approach_mode, 0x100bc, "engages or releases the approach mode")                          \
  X(key_nav_mode, 0x100c1, "engages or releases the NAV mode")                                    \
  X(key_flaps_extend_step, 0x100de, "flaps one step further out")                                 \
  X(key_flaps_retract_step, 0x100df, "flaps one step further in")                                 \
  X(key_yaw_damper_engage, 0x10101, "engages or releases the yaw damper")                         \
  X(key_heading_mode, 0x10106, "engages or releases the heading mode")                            \
  X(key_altitude_hold, 0x10107, "engages or releases altitude hold")                              \
  X(key_engine1_power_idle, 0x1011c, "engine 1 power lever to idle")                              \
  X(key_engine2_power_idle, 0x1011d, "engine 2 power lever to idle")                              \
  X(key_heading_bug_inc, 0x10157, "heading bug turned right")                                     \
  X(key_heading_bug_dec, 0x10158, "heading bug turned left")                                      \
  X(key_baro_setting_inc, 0x1015b, "barometric setting up")                                       \
  X(key_baro_setting_dec, 0x1015c, "barometric setting down")                                     \
  X(key_selected_altitude_inc, 0x10164, "selected altitude up")                                   \
  X(key_selected_altitude_dec, 0x10165, "selected altitude down")                                 \
  X(key_trim_wheel_up, 0x10166, "trim wheel turned to its UP side")                               \
  X(key_trim_wheel_down, 0x10167, "trim wheel turned to its DN side")                             \
  X(key_ohb_button, 0x10175, "the OHB button (the host's own action)")                            \
  X(key_engine1_condition_set, 0x10183, "engine 1 condition lever set to the value sent")         \
  X(key_engine2_condition_set, 0x10184, "engine 2 condition lever set to the value sent")         \
  X(key_engine1_start, 0x1018c, "turns the engine 1 starter while held")                          \
  X(key_engine2_start, 0x10192, "turns the engine 2 starter while held")                          \
  X(key_engine1_condition_inc, 0x101bf, "engine 1 condition lever forward")                       \
  X(key_engine1_condition_dec, 0x101c3, "engine 1 condition lever back")                          \
  X(key_engine2_condition_inc, 0x101c4, "engine 2 condition lever forward")                       \
  X(key_engine2_condition_dec, 0x101c8, "engine 2 condition lever back")                          \
  X(key_vs_target_set_fpm, 0x101f4, "autopilot vertical speed target set to the value sent, feet per minute") \
  X(key_strobe_lights_set, 0x10206, "strobe lights on (1) or off (0)")                            \
  X(key_nav_lights_set, 0x1020a, "navigation lights on (1) or off (0)")                           \
  X(key_landing_lights_set, 0x1020d, "landing lights on (1) or off (0)")                          \
  X(key_keep_on, 0x10218, "turns on the state the glareshield keeps on")                          \
  X(key_selected_altitude_set_ft, 0x1024c, "selected altitude set to the value sent, feet")       \
  X(key_both_low_level, 0x10272, "the both-engines-low level, 16384 or 0, as sent")               \
  X(key_beacon_lights_toggle, 0x102bf, "beacon lights to their other state")                      \
  X(key_taxi_lights_set, 0x102c0, "taxi lights on (1) or off (0)")                                \
  X(key_flight_director, 0x102f0, "flight director on or off")                                    \
  X(key_nav_source_toggle, 0x10347, "navigation source to the other of NAV and GPS")              \
  X(key_wing_lights_toggle, 0x1034a, "wing lights to their other state")                          \
  X(key_nav_lights_follow, 0x1034b, "sent after each navigation light change")                    \
  X(key_main_door_toggle, 0x10355, "main door opens or closes")                                   \
  X(key_adf_tenths_inc, 0x1039e, "ADF radio: the tenths digit up")

// Turns one row of the table into one typed constant: the row for key_gear_lever_toggle becomes
// inline constexpr uint32_t key_gear_lever_toggle = 0x10022. The type matches the event parameter
// of send_key_event and the key_event field of MouseRect, so a constant goes into either without
// conversion. Being inline, the constants can sit in a header that several source files include.
// The description is accepted but dropped here, since the macro must take all three arguments of a
// row. The semicolon belongs inside the macro because nothing but space separates the rows.
#define KV_KEY_EVENT_CONSTANT(name, number, description) \
  inline constexpr uint32_t name = number;
// Expands the whole table at global scope, so each event name must be unique across the module's
// global names; a repeated name fails to compile. A repeated number or a row out of order compiles
// without complaint, so check both by hand when adding one. Each row but the last ends in a
// backslash: a row added at the end needs one put on the row before it, and a // comment inside
// the table would swallow all the rows after it. Only the helper macro is undefined afterwards;
// KV_KEY_EVENTS stays available to be expanded again with another three-argument macro, for
// instance one that uses the descriptions.
KV_KEY_EVENTS(KV_KEY_EVENT_CONSTANT)
#undef KV_KEY_EVENT_CONSTANT
