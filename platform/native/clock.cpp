// The platform clock: a reading the host sets, or real time from a reading.
// Every reading set brings the mix up to it.
#include <chrono>

#include "platform/native/control.h"
#include "platform/native/mixer.h"
#include "platform/platform.h"

namespace {
uint32_t set_ms = 100000;  // as if the machine had been running a while
bool realtime = false;
std::chrono::steady_clock::time_point realtime_base;
uint32_t realtime_base_ms = 0;

uint32_t realtime_now() {
  auto elapsed = std::chrono::steady_clock::now() - realtime_base;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return realtime_base_ms + static_cast<uint32_t>(static_cast<uint64_t>(ms));
}
}  // namespace

uint32_t platform_clock_ms() { return realtime ? realtime_now() : set_ms; }

void native_clock_set(uint32_t ms) {
  set_ms = ms;
  if (realtime) {
    realtime_base = std::chrono::steady_clock::now();
    realtime_base_ms = ms;
  }
  native::mix_to(ms);
}

void native_clock_advance(uint32_t ms) { native_clock_set(platform_clock_ms() + ms); }

void native_clock_use_realtime(bool on) {
  if (on && !realtime) {
    realtime_base = std::chrono::steady_clock::now();
    realtime_base_ms = set_ms;
  } else if (!on && realtime) {
    set_ms = realtime_now();
  }
  realtime = on;
}
