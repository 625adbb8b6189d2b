// The Windows host's side of the platform controls the scenario runner uses.
// The module runs on the real Windows platform here, so the controls act on
// the real machine: the clock cannot be set, only waited for (a step that
// would wait more than ten minutes, or go back, is refused); the main window
// is a real top-level window; the sound device's work is heard, not logged
// (the Wine suite records it), so the event log stays empty and the host
// records no mix.
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "host/error.h"
#include "platform/native/control.h"

namespace {

HWND main_window = nullptr;
// The clock reading the last step waited for.
uint32_t target_ms = 0;
// How far the real clock may run ahead of it before waits count from now.
constexpr int32_t resync_after_ms = 20;

LRESULT CALLBACK main_window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, msg, wp, lp);
}

// The longest the host sleeps for one step: a script that waits for a clock
// reading hours away (a wrap test) is meant for the native clock.
constexpr uint32_t longest_wait_ms = 600000;

// Sleeps until timeGetTime() reads `ms`, counting in the wrapping 32-bit
// clock; a reading passed a little (a late frame) does not wait.
void sleep_until(uint32_t ms) {
  for (;;) {
    auto ahead = static_cast<int32_t>(ms - timeGetTime());
    if (ahead <= 0) return;
    Sleep(static_cast<DWORD>(ahead));
  }
}

uint32_t ahead_of_now(uint32_t ms) { return ms - timeGetTime(); }

}  // namespace

// A reading up to a second past is a late frame's, not a clock set back.
void native_clock_set(uint32_t ms) {
  auto ahead = static_cast<int32_t>(ahead_of_now(ms));
  if (ahead < -1000 || ahead > static_cast<int32_t>(longest_wait_ms))
    throw HostError("the real clock reads " + std::to_string(timeGetTime()) + " ms: " +
                    (ahead < 0 ? "it cannot be set back to " : "too long to wait for ") +
                    std::to_string(ms) + " (the Windows host only waits for the clock)");
  target_ms = ms;
  sleep_until(ms);
}

void native_clock_advance(uint32_t ms) {
  if (ms > longest_wait_ms)
    throw HostError("a wait of " + std::to_string(ms) + " ms on the real clock is longer than " +
                    std::to_string(longest_wait_ms) + " ms");
  // Waits add up from the last reading waited for, so a run of frames keeps
  // its period; after a step that ran long (module_init, a slow frame) they
  // count from now, so a wait is never cut short by the time already spent.
  if (static_cast<int32_t>(timeGetTime() - target_ms) > resync_after_ms) target_ms = timeGetTime();
  target_ms += ms;
  sleep_until(target_ms);
}

void native_clock_use_realtime(bool) {}

// The module's relative wave paths are resolved by the system against the
// process's current folder, as in the simulator.
void native_set_current_folder(const std::string& folder) {
  if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
}

// Not shown: on a display with no window manager a shown window stalls its
// destruction. The lookup finds it all the same.
void native_window_set(const std::string& title, const std::string& class_name) {
  native_window_clear();
  WNDCLASSA wc{};
  wc.lpfnWndProc = main_window_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = class_name.c_str();
  RegisterClassA(&wc);  // fails harmlessly when the class exists already
  main_window = CreateWindowA(class_name.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr,
                              wc.hInstance, nullptr);
}

void native_window_clear() {
  if (main_window != nullptr) DestroyWindow(main_window);
  main_window = nullptr;
}

const std::vector<SoundEvent>& native_sound_events() {
  static const std::vector<SoundEvent> none;
  return none;
}
void native_sound_events_clear() {}
// The log is always empty here: no event is ever named.
const char* sound_event_kind_name(SoundEvent::Kind) { return "?"; }
void native_sound_events_forget(size_t, size_t) {}
uint64_t native_sound_requests_forgotten() { return 0; }

bool native_record_start(const std::string&) { return false; }
bool native_record_stop() { return true; }
const std::string& native_record_error() {
  static const std::string reason = "the Windows host records no mix";
  return reason;
}

void native_platform_reset() {
  timeBeginPeriod(1);  // millisecond sleeps
  target_ms = timeGetTime();
  native_window_clear();
}
