// SASI: the standby airspeed indicator, 127 by 127 (bitmap 10240): one needle
// over a 40 to 300 knot dial. No gauge callback.
#include <algorithm>

#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/instruments/instruments.h"
#include "gauges/scales.h"

namespace {

// A non-zero value limits the needle's turn; 0 would mean no limit.
constexpr uint32_t largest_turn_deg = 6;
// Wider than the dial's 40 to 300 marks, so the needle can pass either end of the printed scale.
constexpr double speed_min_kt = 0.0, speed_max_kt = 320.0;

constinit auto sasi_speed_table = needle_table(sasi_speed_scale);

// Both elements carry the failure list (20, 2), (6, 1).
extern Element* const sasi_next[1][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth, uint32_t flags,
                      Point offset = {0, 0}) {
  return head(kind, bitmap, at, &gauge_sasi, flags, fail_20_2_6_1, children_of(sasi_next, depth),
              offset);
}

// depth 0: dial marked KNOTS, 40 to 300
constinit StaticImageElement sasi_dial = {row(static_image, 10240, {0, 0}, 0, 0x4001)};
// depth 1: needle
constinit NeedleElement sasi_needle =
    make_needle(row(needle, 10256, {63, 63}, 1, 0x4003, {9, 9}), var(tok_indicated_airspeed_kt),
                sasi_speed_table, largest_turn_deg, sasi_needle_cb);

// Defined after the needle whose address it takes; row() relies on the earlier extern declaration.
// The unfilled second pointer is null.
Element* const sasi_next[1][2] = {{&sasi_needle.head}};

Element* const sasi_elements[] = {&sasi_dial.head, nullptr};

constinit MouseRect sasi_rects[] = {
    rect_parent(43778),
    rect_end_parent(),
    rect_end(),
};

// In depth order, like the elements above.
constexpr const char* sasi_element_names[] = {"dial", "needle"};

}  // namespace

// 126 is the 127-pixel side less one.
constinit GaugeHeader gauge_sasi = gauge_header("SASI", sasi_elements, 126, sasi_rects, nullptr);
constinit GaugeNames gauge_sasi_names = gauge_names(gauge_sasi, sasi_element_names);

// Holds the airspeed within the limits before the needle uses it: 350 gives 320, -5 gives 0, and
// 120 passes unchanged.
double KV_CALL sasi_needle_cb(Element* e) {
  return std::clamp(as<NeedleElement>(e).var.current, speed_min_kt, speed_max_kt);
}
