// The host's main window, as the module's window lookup finds it.
#pragma once

#include "platform/platform.h"

namespace native {

// The window's handle while the host has named one, else none.
PlatformWindow main_window();
void window_reset();

}  // namespace native
