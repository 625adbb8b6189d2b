// The engine dial family, built on the torque dial: a 104 by 104 background at
// (0,0), image flags 0x4001, and a needle turning about the dial centre (51,52)
// at most 6 degrees per update, image flags 0x4003, failure list (2, 1). Each
// quantity has one scale table and one callback, shared by both engines'
// gauges; engine 1's and engine 2's files differ only in their header, their
// host variable and, for RPM, the callback that keeps their engine's flag.
// No dial has a child rectangle, and none but RPM1 a gauge callback.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "frame/tokens.h"
#include "gauges/engines/engines.h"
#include "gauges/scales.h"

inline constexpr Point engine_dial_centre = {51, 52};
inline constexpr uint32_t engine_dial_largest_turn_deg = 6;
inline constexpr uint32_t engine_face_flags = 0x4001;
inline constexpr uint32_t engine_needle_flags = 0x4003;
// The propeller-oil dials draw all their images with 0x4003.
inline constexpr uint32_t poil_image_flags = 0x4003;
inline constexpr uint32_t engine_dial_size_mm = 103;

// Needle bitmaps and their pivots.
inline constexpr int32_t dial_needle_bitmap = 10288;  // TRQ, TGT, RPM, PROP
inline constexpr Point dial_needle_pivot = {11, 11};
inline constexpr int32_t ff_needle_bitmap = 10368;
inline constexpr Point ff_needle_pivot = {11, 11};
inline constexpr int32_t fq_needle_bitmap = 12288;
inline constexpr Point fq_needle_pivot = {10, 10};
inline constexpr int32_t oil_needle_bitmap = 12320;  // both oil needles of OIL and POIL
inline constexpr Point oil_needle_pivot = {4, 4};
inline constexpr int32_t oil_cover_bitmap = 12336;

// One table per quantity, shared by both engines' needles (the host fills in
// each entry's degrees). The oil temperature table is kept highest value first.
inline constinit auto trq_table = needle_table(trq_torque_scale);
inline constinit auto tgt_table = needle_table(tgt_temp_scale);
inline constinit auto rpm_table = needle_table(rpm_engine_scale);
inline constinit auto prop_table = needle_table(prop_rpm_scale);
inline constinit auto ff_table = needle_table(ff_flow_scale);
inline constinit auto fq_table = needle_table(fq_quantity_scale);
inline constinit auto oil_press_table = needle_table(oil_press_scale);
inline constinit auto oil_temp_table = needle_table(oil_temp_scale);

// The TGT readout: a "quartz" string of 3 characters at (29,69), 45 by 20,
// between the dial and the needle, bound to the needle's host variable.
inline constexpr Point tgt_readout_at = {29, 69};
inline constexpr TextStyle tgt_readout_style = {45, 20, 0x00C8C8F0, 0x00141414, 0x005C5C5C,
                                                "quartz", 3};
inline constexpr uint32_t tgt_readout_flags = 0x4002;

// The rows. A dial face, the root at (0,0) (no failure list).
constexpr StaticImageElement dial_face(int32_t bitmap, GaugeHeader* g, Element* const* children,
                                       uint32_t flags = engine_face_flags) {
  return make_static(bitmap, {0, 0}, g, flags, nullptr, children);
}
// A needle at the dial centre on its host variable.
template <std::size_t N>
constexpr NeedleElement dial_needle(int32_t bitmap, Point pivot, GaugeHeader* g, uint32_t token,
                                    std::array<NonlinearityEntry, N>& table, ElementCallback cb,
                                    Element* const* children = nullptr) {
  return make_needle(head(needle, bitmap, engine_dial_centre, g, engine_needle_flags, fail_2_1,
                          children, pivot),
                     var(token), table, engine_dial_largest_turn_deg, cb);
}
// The TGT readout on the temperature host variable.
constexpr StringElement tgt_readout(GaugeHeader* g, uint32_t token, Element* const* children) {
  return make_string(
      head(string, -1, tgt_readout_at, g, tgt_readout_flags, fail_20_3_2_1, children), var(token),
      no_var, no_var, tgt_readout_style, tgt_readout_cb);
}
// The oil dials' cover over both pivots, at (0,0), drawn last (no failure list).
constexpr StaticImageElement oil_cover(GaugeHeader* g, uint32_t flags) {
  return make_static(oil_cover_bitmap, {0, 0}, g, flags, nullptr);
}

// Every dial's rectangle list: the parent and end-parent entries only.
using DialRects = std::array<MouseRect, 3>;
constexpr DialRects dial_rects() { return {rect_parent(), rect_end_parent(), rect_end()}; }

// The element names of the dial shapes, in drawing order.
inline constexpr const char* one_needle_dial_names[] = {"dial", "needle"};
inline constexpr const char* tgt_dial_names[] = {"dial", "readout", "needle"};
inline constexpr const char* oil_dial_names[] = {"dial", "press_needle", "temp_needle", "cover"};

// The RPM needle and its engine's low-RPM flag: above 110 shows 110 and
// clears it; below 0 shows 0 and sets it; below 15 sets it, above 15 clears
// it; exactly 15 (or NaN, which matches no rule) leaves it as it was.
inline constexpr double rpm_max_pct = 110.0;
inline constexpr double rpm_low_pct = 15.0;
inline double rpm_needle_value(double v, int32_t& low_flag) {
  if (v > rpm_max_pct) {
    low_flag = 0;
    return rpm_max_pct;
  }
  if (v < 0.0) {
    low_flag = 1;
    return 0.0;
  }
  if (v < rpm_low_pct) {
    low_flag = 1;
  } else if (v > rpm_low_pct) {
    low_flag = 0;
  }
  return v;
}
