// SATT: the standby attitude indicator, 86 by 86 (bitmap 10080): a pitch and
// bank sphere seen through a circular window, driven through a small gyro
// model on the millisecond clock; a bank pointer reading the live bank; an OFF
// flag shown while the gyro topples or erects. Without avionics power each
// axis topples from level towards its limit; with power back it erects from
// where it stopped, then follows the aircraft again. No gauge callback.
//
// The black image over the sphere (13616, image flags 0x2003) is all key
// black: its transparent flag leaves every pixel undrawn, so it hides nothing.
#include <algorithm>
#include <cstdint>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "frame/numeric.h"
#include "gauges/instruments/instruments.h"
#include "gauges/scales.h"
#include "platform/platform.h"

// Gyro model state: the erect timers start running at clock reading 0, so a
// panel loaded with power shows the live attitude at once.
constinit int32_t satt_gyro_flag = 0;
constinit int32_t satt_pitch_topple_started = 0;
constinit int32_t satt_bank_topple_started = 0;
constinit double satt_pitch_topple_start_ms = 0.0;
constinit double satt_bank_topple_start_ms = 0.0;
constinit double satt_pitch_drift = 0.0;
constinit double satt_bank_drift = 0.0;
constinit int32_t satt_pitch_erect_started = 1;
constinit int32_t satt_bank_erect_started = 1;
constinit double satt_pitch_erect_start_ms = 0.0;
constinit double satt_bank_erect_start_ms = 0.0;
constinit int32_t satt_pitch_erected = 0;
constinit int32_t satt_bank_erected = 0;

namespace {

constexpr uint32_t flags_root = 0x4001;
constexpr uint32_t flags_child = 0x4003;
constexpr uint32_t flags_black = 0x2003;
constexpr uint32_t largest_turn_deg = 6;
constexpr double pitch_limit_shown_deg = 45.0;
constexpr double bank_pointer_limit_deg = 60.0;

constinit auto satt_bank_table = needle_table(satt_bank_scale);

// Every element but the black image carries the failure list (8, 1).
extern Element* const satt_next[4][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth,
                      uint32_t flags = flags_child, const FailureRecord* failures = fail_8_1,
                      Point offset = {0, 0}) {
  return head(kind, bitmap, at, &gauge_satt, flags, failures, children_of(satt_next, depth),
              offset);
}

// depth 0: circular bezel with the bank scale marks at the top
constinit StaticImageElement satt_bezel = {row(static_image, 10080, {0, 0}, 0, flags_root)};
// depth 1: sphere through its mask 10097: y the pitch, rotation the bank
constinit SpriteElement satt_sphere =
    make_sprite(row(sprite, 10096, {0, 0}, 1, flags_child, fail_8_1, {42, 42}), no_var, 0.0,
                var(tok_standby_pitch_deg), 1.0, var(tok_bank_360_deg), -1.0, nullptr,
                satt_pitch_cb, satt_bank_cb);
// depth 2: all-black bitmap the size of the gauge, no failure record
constinit StaticImageElement satt_black = {
    row(static_image, 13616, {0, 0}, 2, flags_black, nullptr)};
// depth 3: bank pointer
constinit NeedleElement satt_bank_pointer =
    make_needle(row(needle, 10128, {42, 46}, 3, flags_child, fail_8_1, {36, 15}),
                var(tok_bank_360_deg), satt_bank_table, largest_turn_deg, satt_bank_pointer_cb);
// depth 4: red OFF flag
constinit IconElement satt_off_flag =
    make_icon(row(icon, 10112, {43, 6}, 4), no_var, 1, satt_off_flag_cb);

Element* const satt_next[4][2] = {
    {&satt_sphere.head},
    {&satt_black.head},
    {&satt_bank_pointer.head},
    {&satt_off_flag.head},
};

Element* const satt_elements[] = {&satt_bezel.head, nullptr};

constinit MouseRect satt_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* satt_element_names[] = {"bezel", "sphere", "black", "bank_pointer",
                                              "off_flag"};

// One axis of the gyro: its module-wide state and constants.
struct GyroAxis {
  int32_t& topple_started;
  double& topple_start_ms;
  double& drift_deg;
  int32_t& erect_started;
  double& erect_start_ms;
  int32_t& erected;
  double rate_deg_per_ms;
  double limit_deg;
  double sign;  // of the shown drift
};

// Pitch: 1 degree a second up to 10, shown as minus the drift.
constinit const GyroAxis pitch_axis = {
    .topple_started = satt_pitch_topple_started,
    .topple_start_ms = satt_pitch_topple_start_ms,
    .drift_deg = satt_pitch_drift,
    .erect_started = satt_pitch_erect_started,
    .erect_start_ms = satt_pitch_erect_start_ms,
    .erected = satt_pitch_erected,
    .rate_deg_per_ms = 0.001,
    .limit_deg = 10.0,
    .sign = -1.0,
};
// Bank: 2 degrees a second up to 90, shown as the drift.
constinit const GyroAxis bank_axis = {
    .topple_started = satt_bank_topple_started,
    .topple_start_ms = satt_bank_topple_start_ms,
    .drift_deg = satt_bank_drift,
    .erect_started = satt_bank_erect_started,
    .erect_start_ms = satt_bank_erect_start_ms,
    .erected = satt_bank_erected,
    .rate_deg_per_ms = 0.002,
    .limit_deg = 90.0,
    .sign = 1.0,
};

// The value the sphere shows for one axis whose live value is `live_deg`.
// Elapsed times are 32-bit clock differences, so they run on across the
// clock's wrap; an axis that has come back to level stays live, and one
// toppled to its limit stays there, whatever the wrap makes of its timer.
double gyro(const GyroAxis& a, double live_deg, uint32_t now_ms) {
  satt_gyro_flag = 0;
  if (has_avionics_power()) {
    a.topple_started = 0;
    if (a.erect_started == 0) {
      a.erect_started = 1;
      a.erect_start_ms = now_ms;
      a.erected = 0;
    }
    if (a.erected != 0) return live_deg;
    const double y = clock_elapsed_ms(now_ms, a.erect_start_ms) * a.rate_deg_per_ms;
    if (y > a.drift_deg) {
      a.erected = 1;
      return live_deg;
    }
    satt_gyro_flag = 1;
    return a.sign * (a.drift_deg - y);
  }
  const bool fresh = a.topple_started == 0;
  if (fresh) {
    a.topple_started = 1;
    a.topple_start_ms = now_ms;
  }
  satt_gyro_flag = 1;
  double x = a.limit_deg;
  if (fresh || a.drift_deg < a.limit_deg)
    x = std::min(clock_elapsed_ms(now_ms, a.topple_start_ms) * a.rate_deg_per_ms, a.limit_deg);
  a.drift_deg = x;
  a.erect_started = 0;
  return a.sign * x;
}

}  // namespace

constinit GaugeHeader gauge_satt = gauge_header("SATT", satt_elements, 85, satt_rects, nullptr);
constinit GaugeNames gauge_satt_names = gauge_names(gauge_satt, satt_element_names);

// Element callbacks. The host asks the sprite's y before its rotation, so the
// OFF flag ends each update showing the bank axis.

double KV_CALL satt_pitch_cb(Element* e) {
  const double pitch = gyro(pitch_axis, as<SpriteElement>(e).y_var.current, platform_clock_ms());
  return std::clamp(pitch, -pitch_limit_shown_deg, pitch_limit_shown_deg);
}

double KV_CALL satt_bank_cb(Element* e) {
  return gyro(bank_axis, as<SpriteElement>(e).rot_var.current, platform_clock_ms());
}

// The live bank, 0 to 360, folded to -180 ... 180 and held within the scale.
double KV_CALL satt_bank_pointer_cb(Element* e) {
  double v = as<NeedleElement>(e).var.current;
  if (v >= 180.0) v -= 360.0;
  return std::clamp(v, -bank_pointer_limit_deg, bank_pointer_limit_deg);
}

double KV_CALL satt_off_flag_cb(Element*) { return lit(satt_gyro_flag != 0); }
