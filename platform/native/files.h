// The native file layer's paths: the module's Windows-style relative names
// resolved against the current folder the host sets.
#pragma once

#include <string>

namespace native {

// "gauges\KALVER\FAN.wav" as a path of this system, relative to the current folder.
std::string resolve_path(const char* path);

}  // namespace native
