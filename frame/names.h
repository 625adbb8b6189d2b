// The names of a gauge's elements and mouse rectangles: short, lower case with
// underscores, unique among the gauge's elements and among its rectangles.
// They are data beside the rows and rectangles of each gauge file, read only
// by our own host (scenarios and `panelhost tree` name elements by them); the
// simulator never sees them, and the Windows module exports nothing new.
//
// A gauge file defines, after its rectangles:
//   constexpr const char* xx_element_names[] = {"panel", "l_bat", ...};  // drawing order
//   constexpr const char* xx_rect_names[] = {"ext_pwr", "l_bat", ...};   // child rectangles
//   constinit GaugeNames gauge_xx_names = gauge_names(gauge_xx, xx_element_names, xx_rect_names);
// A gauge without names defines nothing and shows numbers only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/catalogue.h"
#include "frame/records.h"

struct GaugeNames {
  const GaugeHeader* gauge;
  const char* const* elements;  // in drawing order
  uint32_t element_count;
  const char* const* rects;  // the child rectangles, in list order
  uint32_t rect_count;
};

// The table the native module exports as `KalverNames`: one entry per gauge
// of Linkage, in its order, null for a gauge without names.
inline constexpr uint32_t names_version = 1;
struct NameCatalogue {
  uint32_t version;  // names_version
  uint32_t gauge_count;
  const GaugeNames* const* gauges;
};
inline constexpr const char* names_symbol = "KalverNames";

template <std::size_t E, std::size_t R>
constexpr GaugeNames gauge_names(const GaugeHeader& g, const char* const (&elements)[E],
                                 const char* const (&rects)[R]) {
  return {&g, elements, static_cast<uint32_t>(E), rects, static_cast<uint32_t>(R)};
}
// A gauge without child rectangles.
template <std::size_t E>
constexpr GaugeNames gauge_names(const GaugeHeader& g, const char* const (&elements)[E]) {
  return {&g, elements, static_cast<uint32_t>(E), nullptr, 0};
}

#define KV_DECLARE_NAMES(g) extern GaugeNames g##_names;
KV_GAUGES(KV_DECLARE_NAMES)
#undef KV_DECLARE_NAMES
