// The window registry: the one top-level window the host names (see window.h).
#include "platform/native/window.h"

#include <optional>
#include <string>

#include "platform/native/control.h"

namespace {

// Keeps at most one window's title and class and answers lookups with a single fixed handle while
// one is set.
struct Window {
  std::string title, class_name;
};
std::optional<Window> registered;
// The address serves purely as a distinct non-null value, so the handle stays the same when the
// host sets another title.
PlatformWindowTag* const window_handle = reinterpret_cast<PlatformWindowTag*>(&registered);

}  // namespace

namespace native {
PlatformWindow main_window() { return registered ? window_handle : nullptr; }
void window_reset() { registered.reset(); }
}  // namespace native

void native_window_set(const std::string& title, const std::string& class_name) {
  registered = Window{title, class_name};
}
void native_window_clear() { registered.reset(); }

PlatformWindow platform_find_window(const char* title, const char* class_name) {
  // A null title and class match whatever window is registered.
  if (!registered) return nullptr;
  if (title != nullptr && registered->title != title) return nullptr;
  if (class_name != nullptr && registered->class_name != class_name) return nullptr;
  return window_handle;
}
