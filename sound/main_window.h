// The simulator's main window as the module looks for it to open its sound
// device: by its title, else by either class of the simulator's main window.
// The host names its own main window with the first class.
#pragma once

inline constexpr const char* simulator_window_title = "Microsoft Flight Simulator 2000";
inline constexpr const char* simulator_window_class = "FS98MAIN";
inline constexpr const char* newer_simulator_window_class = "MSCFSMAIN";
