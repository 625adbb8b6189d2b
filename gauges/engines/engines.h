// The engine instruments' shared records: the condition-lever slots of the
// RPM1 engine logic, which the power quadrant registers and refreshes as well,
// so that both gauges keep the very same two records fresh.
#pragma once

#include "frame/records.h"

// Engine 1 (left) condition lever, host variable 0x82; 0 is fuel off.
extern HostVariable rpm1_cond1_lever;
// Engine 2 (right) condition lever, host variable 0xa5; 0 is fuel off.
extern HostVariable rpm1_cond2_lever;
