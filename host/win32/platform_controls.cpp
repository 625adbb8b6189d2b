// The Windows host's side of the platform controls the scenario runner uses.
// The module runs on the real Windows platform here, but for its clock, which
// is the host's (host/win32/clock.cpp): the main window is a real top-level
// window; the sound device's work is heard, not logged (the Wine suite
// records it), so the event log stays empty and the host records no mix.
#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "host/error.h"
#include "host/win32/clock.h"
#include "platform/native/control.h"

namespace {

HWND main_window = nullptr;

LRESULT CALLBACK main_window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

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
  win32_clock_reset();
  native_window_clear();
}
