// Back to a freshly started machine: each part of the native platform reset
// in the order that leaves nothing behind (the recording finished and the
// devices released while the log still takes their events).
#include "platform/native/control.h"
#include "platform/native/faults.h"
#include "platform/native/mixer.h"
#include "platform/native/sound_log.h"
#include "platform/native/window.h"

void native_platform_reset() {
  native_record_stop();
  while (!native::devices().empty()) platform_sound_release(native::devices().back());
  native::window_reset();
  native::log_reset();
  native::faults() = {};
  native::mixer_reset();
  native_set_current_folder("");
  native_clock_use_realtime(false);
  native_clock_set(100000);
}
