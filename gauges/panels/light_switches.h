// The five exterior light toggles. The overhead panel's LAND, NAV, BCN, STROBE
// and TAXI switches and the five small light gauges call the same functions:
// each flips its shared light switch variable (0 becomes 1, anything else 0)
// and answers 1.
#pragma once

#include "frame/cockpit_state.h"
#include "frame/element_model.h"

inline constexpr MouseFunction oh_landing_light_click = toggle_click<landing_light_sw>;
inline constexpr MouseFunction oh_nav_light_click = toggle_click<nav_light_sw>;
inline constexpr MouseFunction oh_beacon_click = toggle_click<beacon_sw>;
inline constexpr MouseFunction oh_strobe_click = toggle_click<strobe_sw>;
inline constexpr MouseFunction oh_taxi_light_click = toggle_click<taxi_light_sw>;
