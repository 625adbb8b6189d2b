// Unit conversions the gauges share, each once, its units in its name.
#pragma once

// The displays' own feet per metre: 3.2804, not the exact 3.28084 (the radio
// altitude and the true-airspeed altitude are computed with it).
inline constexpr double display_feet_per_metre = 3.2804;

// Knots per metre per second (the ground speed token is in metres per second).
inline constexpr double knots_per_mps = 1.944012441679627;

// The ground elevation token counts 1/256 metre.
inline constexpr double metres_per_ground_elevation_unit = 1.0 / 256.0;
