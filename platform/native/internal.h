// Shared inside the native platform: path resolution, the fault switches,
// resource counts, the load being logged and the mixer's clock hook.
#pragma once

#include <string>

#include "platform/native/control.h"

namespace native {

// "gauges\KALVER\FAN.wav" as a path of this system, relative to the current folder.
std::string resolve_path(const char* path);

NativeFaults& faults();
NativeResources& resources();

// The voice load in progress, for the event log: begun by a file search,
// given its source format and its reason of failure as the calls see them,
// ended by a buffer made from it and filled, or by the next load.
void load_begin(const std::string& label, bool found);
void load_opened();
void load_format(const std::string& description);
void load_failure(const std::string& reason);
void load_settle();

// Renders or advances the mix up to the clock reading `ms`.
void mix_to(uint32_t ms);
void sound_reset();
void files_reset();

}  // namespace native
