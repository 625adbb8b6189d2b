// The Windows host's clock. The module reads its millisecond clock with
// winmm's timeGetTime, imported by name; when the host loads it, that one
// entry of the module's import address table is pointed at
// module_time_get_time below, so the module reads the host's clock:
//
// - simulated (the default): the reading the scenario sets, starting at
//   100000 ms as the native host's, so every scenario runs as it does
//   natively;
// - real (`panelhost run --real-clock`, for the real-time capture check):
//   timeGetTime itself; `clock` and `wait` sleep until it reads so.
//
// The host's own readings (the trace's clock_ms, the flight player) come
// from the same clock (platform_clock_ms here replaces the Windows
// platform's for the host).
#include "host/win32/clock.h"

#include <mmsystem.h>

#include <string>

#include "host/error.h"
#include "platform/native/control.h"
#include "platform/platform.h"

namespace {

bool real = false;
uint32_t simulated_ms = 100000;

// Real clock: the reading the last step waited for, and the latest reading
// anyone (the host or the module) took; a wait counts from the later of the
// two, so that frames keep their period and two steps MS apart never read
// less than MS apart (a late wake-up does not shorten the next wait).
uint32_t target_ms = 0;
uint32_t last_read_ms = 0;

// The longest the host sleeps for one step: a script that waits for a clock
// reading hours away (a wrap test) is meant for the simulated clock.
constexpr uint32_t longest_wait_ms = 600000;

// Whether wrapping reading a comes after b.
bool later(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

uint32_t read_real() {
  uint32_t now = timeGetTime();
  if (later(now, last_read_ms)) last_read_ms = now;
  return now;
}

// Sleeps until timeGetTime() reads `ms`, counting in the wrapping 32-bit
// clock; a reading passed already does not wait.
void sleep_until(uint32_t ms) {
  for (;;) {
    auto ahead = static_cast<int32_t>(ms - read_real());
    if (ahead <= 0) return;
    Sleep(static_cast<DWORD>(ahead));
  }
}

// The function the module's timeGetTime import is pointed at.
DWORD WINAPI module_time_get_time() { return platform_clock_ms(); }

}  // namespace

uint32_t platform_clock_ms() { return real ? read_real() : simulated_ms; }

bool win32_point_module_clock(HMODULE module) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (dir.VirtualAddress == 0 || dir.Size == 0) return false;
  // The address the loader bound the import to, for a table without names.
  FARPROC system_clock = nullptr;
  if (HMODULE winmm = GetModuleHandleA("winmm.dll"))
    system_clock = GetProcAddress(winmm, "timeGetTime");
  bool pointed = false;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name != 0;
       ++d) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), "winmm.dll") != 0) continue;
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    auto* name = d->OriginalFirstThunk != 0
                     ? reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk)
                     : nullptr;
    for (; slot->u1.Function != 0; ++slot, name = name ? name + 1 : nullptr) {
      bool is_clock;
      if (name != nullptr) {
        if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
        auto* by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
        is_clock = lstrcmpA(reinterpret_cast<const char*>(by_name->Name), "timeGetTime") == 0;
      } else {
        is_clock = system_clock != nullptr &&
                   slot->u1.Function == reinterpret_cast<ULONG_PTR>(system_clock);
      }
      if (!is_clock) continue;
      DWORD was = 0;
      if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &was))
        throw HostError("cannot point the module's clock at the host's (VirtualProtect error " +
                        std::to_string(GetLastError()) + ")");
      slot->u1.Function = reinterpret_cast<ULONG_PTR>(&module_time_get_time);
      VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, was, &was);
      pointed = true;
    }
  }
  return pointed;
}

void win32_clock_reset() {
  simulated_ms = 100000;
  timeBeginPeriod(1);  // millisecond sleeps
  target_ms = last_read_ms = timeGetTime();
}

void native_clock_use_realtime(bool on) { real = on; }

// Real clock: a reading up to a second past is a late frame's, not a clock
// set back.
void native_clock_set(uint32_t ms) {
  if (!real) {
    simulated_ms = ms;
    return;
  }
  auto ahead = static_cast<int32_t>(ms - read_real());
  if (ahead < -1000 || ahead > static_cast<int32_t>(longest_wait_ms))
    throw HostError("the real clock reads " + std::to_string(timeGetTime()) + " ms: " +
                    (ahead < 0 ? "it cannot be set back to " : "too long to wait for ") +
                    std::to_string(ms) + " (on the real clock the Windows host only waits)");
  target_ms = ms;
  sleep_until(ms);
}

void native_clock_advance(uint32_t ms) {
  if (!real) {
    simulated_ms += ms;
    return;
  }
  if (ms > longest_wait_ms)
    throw HostError("a wait of " + std::to_string(ms) + " ms on the real clock is longer than " +
                    std::to_string(longest_wait_ms) + " ms");
  // Waits add up from the last reading waited for, so a run of frames keeps
  // its period; but never from before the latest reading taken, so that after
  // a step that ran long or a late wake-up the wait is not cut short.
  uint32_t from = later(last_read_ms, target_ms) ? last_read_ms : target_ms;
  target_ms = from + ms;
  sleep_until(target_ms);
}
