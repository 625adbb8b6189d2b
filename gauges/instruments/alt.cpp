// ALT: the main altimeter, 184 by 184 (bitmap 9808): a needle turning once per
// 1000 ft, a three-drum counter (ten-thousands, thousands, hundreds), the
// barometric-setting readout, the BARO knob whose two halves the host steps
// itself, and an OFF flag shown without avionics power. No gauge callback.
// The altimeter callbacks here serve SALT too.
#include <cmath>
#include <cstdint>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "frame/numeric.h"
#include "gauges/instruments/instruments.h"
#include "gauges/scales.h"

namespace {

constexpr uint32_t flags_root = 0x4001;
constexpr uint32_t flags_string = 0x4002;
constexpr uint32_t flags_child = 0x4003;
constexpr uint32_t largest_turn_deg = 0;  // no limit: the needle turns once per 1000 ft
constexpr double hundreds_max = 999.9, digit_drum_max = 1000.0;

constinit auto alt_needle_table = needle_table(alt_needle_scale);

constexpr TextStyle baro_readout = {70, 20, 0x00FFFFFF, 0x000F0F0F, 0x005C5C5C, "Courier New", 5};

// Every element but the OFF flag carries the failure list (20, 1), (7, 1).
extern Element* const alt_next[6][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth,
                      uint32_t flags = flags_child, const FailureRecord* failures = fail_20_1_7_1,
                      Point offset = {0, 0}) {
  return head(kind, bitmap, at, &gauge_alt, flags, failures, children_of(alt_next, depth), offset);
}

// depth 0: dial marked 0 to 9, drum windows, readout window, BARO knob
constinit StaticImageElement alt_dial = {row(static_image, 9808, {0, 0}, 0, flags_root)};
// depth 1: barometric setting readout
constinit StringElement alt_baro =
    make_string(row(string, -1, {59, 118}, 1, flags_string), var(tok_baro_setting), no_var, no_var,
                baro_readout, alt_baro_text_cb);
// depth 2: hundreds drum, 000, 900 ... 100, 000 from the top
constinit MovingImageElement alt_hundreds_drum =
    make_moving(row(moving_image, 9824, {101, 49}, 2), no_var, 0, 0, var(tok_indicated_altitude_ft),
                0, hundreds_max, nullptr, alt_hundreds_drum_cb);
// depth 3: thousands drum, 0, 9 ... 1, 0
constinit MovingImageElement alt_thousands_drum =
    make_moving(row(moving_image, 9840, {74, 53}, 3), no_var, 0, 0, var(tok_indicated_altitude_ft),
                0, digit_drum_max, nullptr, alt_thousands_drum_cb);
// depth 4: ten-thousands drum, hatched flag, 9 ... 1, hatched flag
constinit MovingImageElement alt_ten_thousands_drum =
    make_moving(row(moving_image, 9856, {48, 53}, 4), no_var, 0, 0, var(tok_indicated_altitude_ft),
                0, digit_drum_max, nullptr, alt_ten_thousands_drum_cb);
// depth 5: needle
constinit NeedleElement alt_needle =
    make_needle(row(needle, 9872, {91, 92}, 5, flags_child, fail_20_1_7_1, {9, 9}),
                var(tok_indicated_altitude_ft), alt_needle_table, largest_turn_deg, alt_needle_cb);
// depth 6: red OFF flag, no failure record
constinit IconElement alt_off_flag =
    make_icon(row(icon, 9984, {24, 42}, 6, flags_child, nullptr), no_var, 1, off_flag_cb);

Element* const alt_next[6][2] = {
    {&alt_baro.head},           {&alt_hundreds_drum.head},
    {&alt_thousands_drum.head}, {&alt_ten_thousands_drum.head},
    {&alt_needle.head},         {&alt_off_flag.head},
};

Element* const alt_elements[] = {&alt_dial.head, nullptr};

constinit MouseRect alt_rects[] = {
    rect_parent(),
    step(136, 142, 17, 38, dec, key_baro_setting_dec),  // BARO knob, left half
    step(154, 142, 17, 38, inc, key_baro_setting_inc),  // BARO knob, right half
    rect_end_parent(),
    rect_end(),
};

constexpr const char* alt_element_names[] = {
    "dial", "baro", "hundreds_drum", "thousands_drum", "ten_thousands_drum", "needle", "off_flag",
};
constexpr const char* alt_rect_names[] = {"baro_dec", "baro_inc"};

}  // namespace

constinit GaugeHeader gauge_alt = gauge_header("ALT", alt_elements, 183, alt_rects, nullptr);
constinit GaugeNames gauge_alt_names = gauge_names(gauge_alt, alt_element_names, alt_rect_names);

// The altitude as the callbacks count it, and its whole feet.

namespace {

// Non-finite reads 0 ft; below 0 ft reads 0 (the counter has no minus); above
// the largest 32-bit count reads that count.
double checked_feet(double altitude_ft) {
  if (!std::isfinite(altitude_ft)) return 0.0;
  if (altitude_ft <= 0.0) return 0.0;
  if (altitude_ft >= static_cast<double>(INT32_MAX)) return static_cast<double>(INT32_MAX);
  return altitude_ft;
}

// ⌊altitude × factor⌋ of an altitude checked_feet has taken into range.
int32_t places(double checked_ft, double factor) {
  return trunc_clamped(checked_ft * factor, 0, INT32_MAX);
}

int32_t feet_in_thousand(double checked_ft) { return places(checked_ft, 1.0) % 1000; }

// A digit drum: t is 1 to 10 (10 the strip's bottom, digit 0 or the flag);
// while `rolling` it moves by the hundreds drum's value towards the next digit.
double digit_drum(double checked_ft, int32_t t, bool rolling) {
  if (rolling) return (1000 - feet_in_thousand(checked_ft)) + (t - 1) * 100;
  return t * 100;
}

}  // namespace

double alt_needle_value(double altitude_ft) { return feet_in_thousand(checked_feet(altitude_ft)); }

double alt_hundreds_value(double altitude_ft) {
  const int32_t h = 1000 - feet_in_thousand(checked_feet(altitude_ft));
  return h == 1000 ? 0 : h;
}

double alt_thousands_value(double altitude_ft) {
  const double a = checked_feet(altitude_ft);
  const int32_t t = 10 - places(a, 0.001) % 10;
  const int32_t h = places(a, 0.01) % 10;
  return digit_drum(a, t, h == 9);
}

double alt_ten_thousands_value(double altitude_ft) {
  const double a = checked_feet(altitude_ft);
  const int32_t t = 10 - places(a, 0.0001) % 10;
  const int32_t h = places(a, 0.01) % 100;
  return digit_drum(a, t, h == 99);
}

// Element callbacks, shared with SALT.

double KV_CALL alt_needle_cb(Element* e) {
  return alt_needle_value(as<NeedleElement>(e).var.current);
}

double KV_CALL alt_hundreds_drum_cb(Element* e) {
  return alt_hundreds_value(as<MovingImageElement>(e).y_var.current);
}

double KV_CALL alt_thousands_drum_cb(Element* e) {
  return alt_thousands_value(as<MovingImageElement>(e).y_var.current);
}

double KV_CALL alt_ten_thousands_drum_cb(Element* e) {
  return alt_ten_thousands_value(as<MovingImageElement>(e).y_var.current);
}

// "%.2f" rounds to the hundredth; the buffer takes at most the element's five
// characters, whatever the value.
double KV_CALL alt_baro_text_cb(Element* e) {
  const double v = as<StringElement>(e).vars[0].current;
  write_text(e, "%.2f", v);
  return v;
}
