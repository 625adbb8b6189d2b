/*
 * Loads a gauge module through the platform's loader and reads the two records it exports. The
 * constructor opens the library, looks up Linkage and ImportTable by symbol name, and checks the
 * panel-service id before the object can be used. The gauge searches then walk the linkage
 * record's array up to its null end. Records and headers lie inside the loaded library, so
 * pointers to them hold only while the LoadedModule lives. The default module path and the
 * callback wording are worked out here too.
 */
#include "host/module.h"

#if defined(_WIN32)
#include <windows.h>

#include "host/win32/clock.h"
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/error.h"

namespace {

// The platform's loader: a handle, or null with the reason in `why`.
#if defined(_WIN32)
void* open_library(const std::string& path, std::string& why) {
  HMODULE h = LoadLibraryA(path.c_str());
  if (h == nullptr) why = "LoadLibrary error " + std::to_string(GetLastError());
  // The module reads the host's clock (host/win32/clock.cpp).
  if (h != nullptr) win32_point_module_clock(h);
  return reinterpret_cast<void*>(h);
}
void* find_symbol(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void close_library(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* open_library(const std::string& path, std::string& why) {
  // dlopen searches the system's library directories for a name without a slash, so "KALVER.gau"
  // becomes "./KALVER.gau" and is taken from the current directory. RTLD_NOW makes an unresolved
  // symbol fail here rather than at a later call.
  void* h = dlopen(path.find('/') == std::string::npos ? ("./" + path).c_str() : path.c_str(),
                   RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    // dlerror clears its message when read, so one call is made and its result kept.
    const char* e = dlerror();
    why = e ? e : "cannot load";
  }
  return h;
}
void* find_symbol(void* handle, const char* name) { return dlsym(handle, name); }
void close_library(void* handle) { dlclose(handle); }
#endif

}  // namespace

LoadedModule::LoadedModule(const std::string& path) : path_(path) {
  if (!std::filesystem::exists(path)) throw HostError(path + ": no such module file");
  std::string why;
  handle_ = open_library(path, why);
#if !defined(_WIN32)
  // A Windows DLL starts "MZ": the module built for the simulator, which
  // panelhost.exe loads under Wine.
  if (handle_ == nullptr) {
    char magic[2] = {};
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      if (std::fread(magic, 1, 2, f) != 2) magic[0] = 0;
      std::fclose(f);
    }
    if (magic[0] == 'M' && magic[1] == 'Z')
      throw HostError(path +
                      ": this is the Windows build of the module (a DLL for the simulator and "
                      "panelhost.exe under Wine); this panelhost loads the native build's "
                      "gauges/KALVER.gau");
  }
#endif
  if (handle_ == nullptr) throw HostError(path + ": not a gauge module (" + why + ")");
  linkage_ = static_cast<ModuleLinkage*>(find_symbol(handle_, "Linkage"));
  imports_ = static_cast<ImportTableRecord*>(find_symbol(handle_, "ImportTable"));
  if (linkage_ == nullptr || imports_ == nullptr) {
    std::string missing = linkage_ == nullptr ? "Linkage" : "ImportTable";
    // A constructor that throws gets no destructor call, so the handle is closed here.
    close_library(handle_);
    handle_ = nullptr;
    throw HostError(path + ": module exports no " + missing);
  }
  if (imports_->panels.id != import_panels_id)
    throw HostError(path + ": ImportTable holds no panel-service entry (id 0x0F)");
}

LoadedModule::~LoadedModule() {
  if (handle_ != nullptr) close_library(handle_);
}

GaugeHeader* LoadedModule::find_gauge(const std::string& name) const {
  // Names are matched with case, and the first match in catalogue order wins. A header without a
  // name is passed over.
  for (GaugeHeader* const* g = linkage_->gauges; *g != nullptr; ++g)
    if ((*g)->name != nullptr && name == (*g)->name) return *g;
  return nullptr;
}

std::vector<std::string> LoadedModule::gauge_names() const {
  std::vector<std::string> names;
  for (GaugeHeader* const* g = linkage_->gauges; *g != nullptr; ++g)
    if ((*g)->name != nullptr) names.emplace_back((*g)->name);
  return names;
}

// Nameless headers count too, so the result can exceed the size of gauge_names().
int LoadedModule::gauge_count() const {
  int n = 0;
  while (linkage_->gauges[n] != nullptr) ++n;
  return n;
}

std::string default_module_path() {
#if defined(_WIN32)
  char buf[MAX_PATH];
  // A path that does not fit returns the full buffer size, hence the second test; it also keeps
  // buf[n] below inside the buffer.
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  if (n == 0 || n >= sizeof buf) return "gauges/KALVER.gau";
#else
  char buf[PATH_MAX];
  // readlink writes no terminator, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "gauges/KALVER.gau";
#endif
  buf[n] = '\0';
  return (std::filesystem::path(buf).parent_path() / "gauges" / "KALVER.gau").string();
}

const char* callback_word(const ModuleLinkage& linkage, const GaugeHeader* g) {
  if (g->callback == nullptr) return "none";
  // A header from the linkage counts itself: 1 means a callback of its own, 2 or more a shared
  // one.
  int sharing = 0;
  for (GaugeHeader* const* o = linkage.gauges; *o != nullptr; ++o)
    if ((*o)->callback == g->callback) ++sharing;
  return sharing > 1 ? "null" : "yes";
}
