// Placeholder sound device: no window lookup, no buffers, an empty event log.
#include "platform/native/control.h"

namespace {
std::vector<SoundEvent> events;
}

void native_window_set(const std::string&, const std::string&) {}
void native_window_clear() {}
const std::vector<SoundEvent>& native_sound_events() { return events; }
void native_sound_events_clear() { events.clear(); }
bool native_record_start(const std::string&) { return false; }
void native_record_stop() {}
void native_platform_reset() {
  native_clock_use_realtime(false);
  native_clock_set(100000);
  events.clear();
}
