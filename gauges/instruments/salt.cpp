// SALT: the standby altimeter, 124 by 124 (bitmap 10000): ALT's needle, drums
// and barometric readout on smaller bitmaps, read by the same callbacks, with
// no OFF flag (it depends on no power flag) and no knob. No gauge callback.
#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/instruments/instruments.h"
#include "gauges/scales.h"

namespace {

constexpr uint32_t flags_root = 0x4001;
constexpr uint32_t flags_string = 0x4002;
constexpr uint32_t flags_child = 0x4003;
constexpr uint32_t largest_turn_deg = 0;
constexpr double hundreds_max = 999.9, digit_drum_max = 1000.0;

constinit auto salt_needle_table = needle_table(salt_needle_scale);

constexpr TextStyle baro_readout = {45, 19, 0x00FFFFFF, 0x000F0F0F, 0x005C5C5C, "Courier New", 5};

// Every element carries the failure list (20, 1), (7, 1).
extern Element* const salt_next[5][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth,
                      uint32_t flags = flags_child, Point offset = {0, 0}) {
  return head(kind, bitmap, at, &gauge_salt, flags, fail_20_1_7_1, children_of(salt_next, depth),
              offset);
}

// depth 0: standby altimeter dial
constinit StaticImageElement salt_dial = {row(static_image, 10000, {0, 0}, 0, flags_root)};
// depth 1: barometric setting readout
constinit StringElement salt_baro =
    make_string(row(string, -1, {39, 84}, 1, flags_string), var(tok_baro_setting), no_var, no_var,
                baro_readout, alt_baro_text_cb);
// depth 2: hundreds drum
constinit MovingImageElement salt_hundreds_drum =
    make_moving(row(moving_image, 10016, {60, 35}, 2), no_var, 0, 0, var(tok_indicated_altitude_ft),
                0, hundreds_max, nullptr, alt_hundreds_drum_cb);
// depth 3: thousands drum
constinit MovingImageElement salt_thousands_drum =
    make_moving(row(moving_image, 10032, {42, 31}, 3), no_var, 0, 0, var(tok_indicated_altitude_ft),
                0, digit_drum_max, nullptr, alt_thousands_drum_cb);
// depth 4: ten-thousands drum
constinit MovingImageElement salt_ten_thousands_drum =
    make_moving(row(moving_image, 10048, {24, 35}, 4), no_var, 0, 0, var(tok_indicated_altitude_ft),
                0, digit_drum_max, nullptr, alt_ten_thousands_drum_cb);
// depth 5: needle
constinit NeedleElement salt_needle =
    make_needle(row(needle, 10064, {61, 62}, 5, flags_child, {16, 6}),
                var(tok_indicated_altitude_ft), salt_needle_table, largest_turn_deg, alt_needle_cb);

Element* const salt_next[5][2] = {
    {&salt_baro.head},           {&salt_hundreds_drum.head},
    {&salt_thousands_drum.head}, {&salt_ten_thousands_drum.head},
    {&salt_needle.head},
};

Element* const salt_elements[] = {&salt_dial.head, nullptr};

constinit MouseRect salt_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* salt_element_names[] = {
    "dial", "baro", "hundreds_drum", "thousands_drum", "ten_thousands_drum", "needle",
};

}  // namespace

constinit GaugeHeader gauge_salt = gauge_header("SALT", salt_elements, 123, salt_rects, nullptr);
constinit GaugeNames gauge_salt_names = gauge_names(gauge_salt, salt_element_names);
