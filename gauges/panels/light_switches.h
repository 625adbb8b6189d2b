// The five exterior light toggles. The overhead panel's LAND, NAV, BCN, STROBE
// and TAXI switches and the five small light gauges call the same functions:
// each flips its shared light switch variable (0 becomes 1, anything else 0)
// and answers 1.
#pragma once

#include <cstdint>

#include "frame/records.h"

int32_t KV_CALL oh_landing_light_click(const Point*, uint32_t);
int32_t KV_CALL oh_nav_light_click(const Point*, uint32_t);
int32_t KV_CALL oh_beacon_click(const Point*, uint32_t);
int32_t KV_CALL oh_strobe_click(const Point*, uint32_t);
int32_t KV_CALL oh_taxi_light_click(const Point*, uint32_t);
