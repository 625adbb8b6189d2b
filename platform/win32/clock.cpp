// The multimedia millisecond clock.
#include <windows.h>
#include <mmsystem.h>

#include "platform/platform.h"

uint32_t platform_clock_ms() { return timeGetTime(); }
