// The Windows host's clock (host/win32/clock.cpp): the host's own simulated
// millisecond clock, which the module reads through its import of
// timeGetTime, or the real clock.
#pragma once

#include <windows.h>

// Points the module's import of winmm's timeGetTime (its one entry of the
// module's import address table) at the host's clock. False when the module
// imports no timeGetTime: it then reads no clock through it.
bool win32_point_module_clock(HMODULE module);

// A freshly started machine: the simulated clock at 100000 ms. The mode
// (simulated, or real with --real-clock) is the run's and stays.
void win32_clock_reset();
