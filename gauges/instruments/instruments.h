// The flight and standby instruments ALT, SALT, VS, SATT, SASI, RMI, NAV and
// CLK: their module-wide state, every element callback and mouse function
// their rows and rectangles name, and the pure readings the callbacks share.
#pragma once

#include <cstdint>

#include "frame/records.h"

// SATT gyro model: the OFF flag, then per axis the topple timer, the drift
// (degrees, frozen while powered), the erect timer, and whether the axis has
// come back to level since it was last found erecting (it then reads live
// until the next power loss, whatever the clock's wrap makes of the timer).
extern int32_t satt_gyro_flag;
extern int32_t satt_pitch_topple_started;
extern int32_t satt_bank_topple_started;
extern double satt_pitch_topple_start_ms;
extern double satt_bank_topple_start_ms;
extern double satt_pitch_drift;  // degrees
extern double satt_bank_drift;   // degrees
extern int32_t satt_pitch_erect_started;
extern int32_t satt_bank_erect_started;
extern double satt_pitch_erect_start_ms;
extern double satt_bank_erect_start_ms;
extern int32_t satt_pitch_erected;
extern int32_t satt_bank_erected;

// CLK chronometer: 0 reset, 1 running, 2 stopped; the start second while
// running, the elapsed seconds (unfolded) while stopped.
extern int32_t clk_chrono_state;
extern double clk_chrono_value;

// Altimeter readings of an altitude in feet: a non-finite altitude reads as
// 0 ft, and one below 0 ft or above the largest 32-bit count as that end, so
// that whole feet and digit places are always taken within range.
double alt_needle_value(double altitude_ft);
double alt_hundreds_value(double altitude_ft);
double alt_thousands_value(double altitude_ft);
double alt_ten_thousands_value(double altitude_ft);

// The VS needle's value for a vertical speed V in ft/min and a traffic test
// phase: 0 in phase 2; in phase 1 a V of at most 2000 lifted to just above
// 2000 (a NaN V reads 0); clamped to -6000 ... 6000, a NaN passed on.
double vs_needle_fpm(double v_fpm, double test_phase);

// ALT and SALT.
double KV_CALL alt_needle_cb(Element*);
double KV_CALL alt_hundreds_drum_cb(Element*);
double KV_CALL alt_thousands_drum_cb(Element*);
double KV_CALL alt_ten_thousands_drum_cb(Element*);
double KV_CALL alt_baro_text_cb(Element*);

// VS.
double KV_CALL vs_needle_cb(Element*);
double KV_CALL vs_ra_ring_cb(Element*);
double KV_CALL vs_ra_off_cb(Element*);
double KV_CALL vs_flags_cb(Element*);

// SATT and SASI.
double KV_CALL satt_pitch_cb(Element*);
double KV_CALL satt_bank_cb(Element*);
double KV_CALL satt_bank_pointer_cb(Element*);
double KV_CALL satt_off_flag_cb(Element*);
double KV_CALL sasi_needle_cb(Element*);

// RMI and NAV.
double KV_CALL rmi_card_cb(Element*);
double KV_CALL rmi_pointer_cb(Element*);
double KV_CALL nav_course_card_cb(Element*);
double KV_CALL nav_to_from_cb(Element*);
double KV_CALL nav_gs_bar_cb(Element*);

// CLK.
double KV_CALL clk_hour_cb(Element*);
double KV_CALL clk_minute_cb(Element*);
double KV_CALL clk_chrono_cb(Element*);
int32_t KV_CALL clk_chrono_click(const Point*, uint32_t);
