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

// Engine dials: each quantity's scale is shared by both engines' needles.
// TRQ1/TRQ2: percent torque.
inline constexpr ScalePoint trq_torque_scale[] = {
    {0, {16, 76}}, {20, {9, 43}}, {40, {28, 17}}, {60, {59, 11}},
    {80, {86, 28}}, {100, {93, 60}}, {120, {76, 89}},
};
static_assert(rising(trq_torque_scale));
// TGT1/TGT2: turbine temperature, degrees Celsius.
inline constexpr ScalePoint tgt_temp_scale[] = {
    {0, {14, 73}}, {200, {9, 54}}, {400, {12, 35}}, {600, {24, 19}},
    {800, {78, 20}}, {900, {92, 44}}, {1000, {88, 73}},
};
static_assert(rising(tgt_temp_scale));
// RPM1/RPM2: engine RPM, percent.
inline constexpr ScalePoint rpm_engine_scale[] = {
    {0, {34, 94}}, {20, {12, 68}}, {40, {11, 35}}, {60, {35, 12}},
    {80, {67, 13}}, {100, {90, 36}}, {110, {93, 52}},
};
static_assert(rising(rpm_engine_scale));
// PROP1/PROP2: propeller RPM.
inline constexpr ScalePoint prop_rpm_scale[] = {
    {0, {22, 86}}, {400, {10, 64}}, {800, {10, 40}}, {1100, {19, 24}},
    {1300, {74, 16}}, {1400, {92, 41}}, {1500, {92, 71}},
};
static_assert(rising(prop_rpm_scale));
// FF1/FF2: fuel flow.
inline constexpr ScalePoint ff_flow_scale[] = {
    {0, {11, 69}}, {200, {12, 36}}, {400, {35, 13}}, {600, {67, 13}}, {800, {90, 36}}, {1000, {91, 69}},
};
static_assert(rising(ff_flow_scale));
// FQ1/FQ2: fuel quantity, pounds.
inline constexpr ScalePoint fq_quantity_scale[] = {
    {0, {36, 94}}, {1000, {12, 29}}, {2000, {81, 17}}, {3000, {81, 87}}, {3200, {68, 97}},
};
static_assert(rising(fq_quantity_scale));
// OIL1/OIL2 and POIL1/POIL2, upper arc: oil pressure.
inline constexpr ScalePoint oil_press_scale[] = {
    {0, {25, 30}}, {50, {37, 21}}, {100, {52, 18}}, {150, {66, 21}}, {200, {78, 30}},
};
static_assert(rising(oil_press_scale));
// OIL1/OIL2 and POIL1/POIL2, lower arc: oil temperature, degrees Celsius. Stored
// from the highest value to the lowest, as the dial's table is kept; the host
// takes a table's points in ascending order of value whichever way they lie.
inline constexpr ScalePoint oil_temp_scale[] = {
    {150, {75, 76}}, {100, {66, 86}}, {50, {52, 88}}, {0, {38, 85}}, {-50, {26, 77}},
};
static_assert(falling(oil_temp_scale), "the oil temperature table is kept highest value first");

// CTRS: roll trim, the needle at (104,56) reaching across to the left arc.
inline constexpr ScalePoint ctrs_roll_left_scale[] = {
    {-30, {59, 82}}, {-20, {54, 74}}, {0, {50, 56}}, {20, {54, 38}}, {30, {57, 29}},
};
static_assert(rising(ctrs_roll_left_scale));
// CTRS: roll trim, the needle at (72,56) reaching across to the right arc.
inline constexpr ScalePoint ctrs_roll_right_scale[] = {
    {-30, {117, 31}}, {-20, {122, 38}}, {0, {125, 56}}, {20, {122, 74}}, {30, {119, 83}},
};
static_assert(rising(ctrs_roll_right_scale));

// FLAP: flap position, tenths of a degree.
inline constexpr ScalePoint flap_position_scale[] = {
    {0, {95, 52}}, {70, {95, 66}}, {150, {90, 83}}, {200, {82, 90}}, {350, {52, 100}},
};
static_assert(rising(flap_position_scale));

// ALT: feet within the thousand; the needle at (91,92) turns once, clockwise,
// from 0 at the top back to the top at 1000.
inline constexpr ScalePoint alt_needle_scale[] = {
    {0, {91, 22}}, {250, {163, 92}}, {500, {91, 165}}, {750, {20, 92}}, {1000, {91, 22}},
};
static_assert(rising(alt_needle_scale));
// SALT: the same about (61,62).
inline constexpr ScalePoint salt_needle_scale[] = {
    {0, {61, 11}}, {250, {115, 62}}, {500, {61, 115}}, {750, {10, 62}}, {1000, {61, 11}},
};
static_assert(rising(salt_needle_scale));
// VS: feet per minute about (89,89), 0 at nine o'clock, climbs over the top.
inline constexpr ScalePoint vs_needle_scale[] = {
    {-6000, {162, 103}}, {-4000, {148, 140}}, {-2000, {102, 166}}, {-1000, {63, 161}},
    {-500, {28, 132}},   {0, {13, 89}},       {500, {28, 46}},     {1000, {63, 18}},
    {2000, {102, 15}},   {4000, {148, 40}},   {6000, {162, 76}},
};
static_assert(rising(vs_needle_scale));
// SATT: bank pointer degrees about (42,46).
inline constexpr ScalePoint satt_bank_scale[] = {
    {-60, {11, 27}}, {0, {42, 7}}, {60, {74, 27}},
};
static_assert(rising(satt_bank_scale));
// SASI: knots about (63,63).
inline constexpr ScalePoint sasi_speed_scale[] = {
    {0, {63, 13}},    {40, {79, 14}},   {60, {98, 25}},   {80, {111, 45}},  {100, {115, 67}},
    {120, {110, 89}}, {140, {95, 107}}, {160, {74, 117}}, {180, {53, 117}}, {200, {34, 109}},
    {250, {10, 64}},  {300, {34, 20}},  {320, {53, 13}},
};
static_assert(rising(sasi_speed_scale));
// CLK: hours about (44,38), one clockwise turn from 0 to 12 (half turns go clockwise).
inline constexpr ScalePoint clk_hour_scale[] = {
    {0, {44, 11}}, {6, {44, 66}}, {12, {44, 11}},
};
static_assert(rising(clk_hour_scale));
// CLK: minutes, and the chronometer's seconds, about (44,38).
inline constexpr ScalePoint clk_minute_scale[] = {
    {0, {44, 11}}, {30, {44, 66}}, {60, {44, 11}},
};
static_assert(rising(clk_minute_scale));
// PWR: the power levers' slider scale, pixels per host unit (a host value of
// 16384 lifts a lever 120 pixels above idle), and the flap handle's detents in
// degrees, frames 0 to 4. A handle position p shows the first frame whose
// upper bound it does not exceed (0 for p at or below 0); above the last, or
// NaN, frame 0.
inline constexpr double pwr_power_lever_y_scale = -0.00732421875;  // -120/16384
static_assert(pwr_power_lever_y_scale * 16384 == -120.0);
inline constexpr double pwr_flap_detents_deg[5] = {0, 7, 15, 20, 35};
inline constexpr double pwr_flap_frame_top_deg[5] = {0, 10, 18, 30, 35};
