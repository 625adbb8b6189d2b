// What the module asks of the platform. The Windows build puts the real
// Windows functions behind these calls; the native build puts our own layer
// (platform/native/, the shared library kvplatform) behind them.
#pragma once

#include <cstdint>

// The multimedia millisecond clock: an unsigned 32-bit count that wraps.
uint32_t platform_clock_ms();
