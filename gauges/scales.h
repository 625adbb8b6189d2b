// Needle scales shared by a gauge and its artwork: for each value on a dial,
// the dial point (gauge pixels) that the needle points at. A gauge makes its
// needle's nonlinearity table from its scale (needle_table); tools/artgen
// draws the dial's marks at the same points, so a mark and the needle agree.
//
// Every scale's values run one way, in the order the element tables give
// them; a check below each scale fails the build if one does not. Append new
// scales at the end, each with its check.
#pragma once

#include <array>
#include <cstddef>

#include "frame/records.h"

struct ScalePoint {
  double value;
  Point at;
};

// Values strictly rising, or strictly falling.
template <std::size_t N>
constexpr bool rising(const ScalePoint (&s)[N]) {
  for (std::size_t i = 1; i < N; ++i)
    if (!(s[i - 1].value < s[i].value)) return false;
  return true;
}
template <std::size_t N>
constexpr bool falling(const ScalePoint (&s)[N]) {
  for (std::size_t i = 1; i < N; ++i)
    if (!(s[i - 1].value > s[i].value)) return false;
  return true;
}

// The needle's nonlinearity table: the host fills in each entry's degrees.
template <std::size_t N>
constexpr std::array<NonlinearityEntry, N> needle_table(const ScalePoint (&s)[N]) {
  std::array<NonlinearityEntry, N> t{};
  for (std::size_t i = 0; i < N; ++i) t[i] = {s[i].at, s[i].value, 0.0};
  return t;
}

// ASI: knots; shared by the airspeed needle, the speed bug and the reference pointer.
inline constexpr ScalePoint asi_speed_scale[] = {
    {0, {95, 30}},    {40, {115, 31}},   {60, {140, 47}},  {80, {155, 71}},  {100, {163, 99}},
    {120, {155, 126}}, {140, {135, 147}}, {160, {110, 158}}, {180, {82, 164}}, {200, {60, 151}},
    {250, {32, 115}}, {300, {34, 69}},   {350, {66, 38}},
};
static_assert(rising(asi_speed_scale));
