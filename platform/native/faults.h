// The fault switches the tests turn on, and the count of what is open: read
// by every part of the native platform, depending on none.
#pragma once

#include "platform/native/control.h"

namespace native {

NativeFaults& faults();
NativeResources& resources();

}  // namespace native
