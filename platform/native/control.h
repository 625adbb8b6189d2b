// The native platform's controls for the host that runs the module: the clock
// source, the main window, and the sound device's event log and mix.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The clock reads the value set here until real time is asked for. It starts
// at 100000 ms.
void native_clock_set(uint32_t ms);
void native_clock_advance(uint32_t ms);
// Real time: the monotonic clock, starting from the present reading.
void native_clock_use_realtime(bool on);

// The host's main window, which the module's window lookup finds. No window,
// no sound device.
void native_window_set(const std::string& title, const std::string& class_name);
void native_window_clear();

// What the sound device saw, in order. `label` is the wave file a buffer was
// made from (as the module named it, e.g. "gauges\KALVER\FAN.wav").
struct SoundEvent {
  enum Kind { loaded, load_failed, volume_set, play, stop, released } kind;
  std::string label;
  std::string reason;     // load_failed: why
  int32_t volume = 0;     // volume_set: the value asked
  bool refused = false;   // volume_set: outside 0..-10000, nothing changed
  uint32_t flags = 0;     // play: 1 looping, 0 once
  uint32_t clock_ms = 0;  // the platform clock at the event
};
const std::vector<SoundEvent>& native_sound_events();
void native_sound_events_clear();

// Records the mix (44100 Hz, 16-bit stereo) to a WAV file from now until
// native_record_stop; the mix advances with the clock.
bool native_record_start(const std::string& path);
void native_record_stop();

// Back to the state of a freshly started machine: clock 100000, no window, no
// events, no recording. The host calls it before loading a module.
void native_platform_reset();
