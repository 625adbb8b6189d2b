// Window lookup by title or class, and file lookup by name.
#include "platform/win32/records.h"

PlatformWindow platform_find_window(const char* title, const char* class_name) {
  return reinterpret_cast<PlatformWindow>(FindWindowA(class_name, title));
}

bool platform_find_first_file(const char* path) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(path, &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return true;
}
