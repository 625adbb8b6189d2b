// The named models of the host's systems model (host/systems.h), each with
// its constants beside it in host/systems_models.cpp.
#pragma once

#include "host/systems.h"

extern const NamedModel gear_legs_model;   // the three legs follow the gear lever
extern const NamedModel flaps_model;       // the handle steps between detents, the flaps follow it
extern const NamedModel engines_model;     // start, spool, generators, fuel, lever targets
extern const NamedModel autopilot_model;   // the autopilot, yaw damper and mode buttons

// Constants the tests and the page name.
namespace gear_legs {
inline constexpr double down_raw = 16384;  // a leg fully down and locked; 0 fully up
// Seconds from fully up to fully down (and back), per leg: nose, left, right.
inline constexpr double travel_s[3] = {6.0, 7.0, 7.5};
}  // namespace gear_legs

namespace flaps {
// The handle's detents, 0, 7, 15, 20 and 35 degrees in host units (35° is 16384).
inline constexpr double detents_raw[5] = {0, 3277, 7022, 9362, 16384};
inline constexpr double degrees_per_s = 2.5;  // flap travel: 0 to 35° in 14 s
}  // namespace flaps

namespace engines {
inline constexpr double starter_rpm_pct = 25;       // the starter alone turns the engine to this
inline constexpr double starter_rate_pct_s = 5;     // ... at this rate
inline constexpr double light_off_rpm_pct = 12;     // with fuel on and the starter turning, it lights here
inline constexpr double spool_rate_pct_s = 6;       // a lit engine's RPM moves toward its target at this
inline constexpr double run_down_rate_pct_s = 5;    // an engine without fuel runs down at this
inline constexpr double idle_rpm_pct = 65;          // power lever at idle
inline constexpr double full_rpm_pct = 100;         // power lever at 16384
inline constexpr double generator_rpm_pct = 50;     // the generator is on line at or above this
inline constexpr double ambient_c = 15;             // outside air: no engine temperature is below it
inline constexpr double idle_tgt_c = 600;           // turbine temperature at idle (the dial shows 0.88 of it)
inline constexpr double full_tgt_c = 850;
inline constexpr double tgt_rise_c_s = 120;
inline constexpr double tgt_fall_c_s = 40;
inline constexpr double idle_torque_pct = 8;
inline constexpr double full_torque_pct = 100;
inline constexpr double torque_rate_pct_s = 25;
inline constexpr double idle_fuel_flow = 180;       // as the fuel-flow dial reads (pounds an hour)
inline constexpr double full_fuel_flow = 700;
inline constexpr double fuel_flow_rate_s = 250;
inline constexpr double prop_low_rpm = 600;         // condition lever at a quarter of its travel or less
inline constexpr double prop_high_rpm = 1200;       // condition lever fully forward
inline constexpr double prop_rate_rpm_s = 150;
inline constexpr double oil_psi_at_full_rpm = 60;   // oil pressure follows RPM
inline constexpr double running_oil_c = 70;
inline constexpr double oil_warm_c_s = 0.5;
inline constexpr double oil_cool_c_s = 0.1;
}  // namespace engines
