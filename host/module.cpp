#include "host/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "host/error.h"

LoadedModule::LoadedModule(const std::string& path) : path_(path) {
  if (!std::filesystem::exists(path)) throw HostError(path + ": no such module file");
  handle_ = dlopen(path.find('/') == std::string::npos ? ("./" + path).c_str() : path.c_str(),
                   RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* why = dlerror();
    throw HostError(path + ": not a gauge module (" + (why ? why : "cannot load") + ")");
  }
  linkage_ = static_cast<ModuleLinkage*>(dlsym(handle_, "Linkage"));
  imports_ = static_cast<ImportTableRecord*>(dlsym(handle_, "ImportTable"));
  if (linkage_ == nullptr || imports_ == nullptr) {
    std::string missing = linkage_ == nullptr ? "Linkage" : "ImportTable";
    dlclose(handle_);
    handle_ = nullptr;
    throw HostError(path + ": module exports no " + missing);
  }
  if (imports_->panels.id != import_panels_id)
    throw HostError(path + ": ImportTable holds no panel-service entry (id 0x0F)");
}

LoadedModule::~LoadedModule() {
  if (handle_ != nullptr) dlclose(handle_);
}

GaugeHeader* LoadedModule::find_gauge(const std::string& name) const {
  for (GaugeHeader* const* g = linkage_->gauges; *g != nullptr; ++g)
    if ((*g)->name != nullptr && name == (*g)->name) return *g;
  return nullptr;
}

int LoadedModule::gauge_count() const {
  int n = 0;
  while (linkage_->gauges[n] != nullptr) ++n;
  return n;
}

std::string default_module_path() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "gauges/KALVER.gau";
  buf[n] = '\0';
  return (std::filesystem::path(buf).parent_path() / "gauges" / "KALVER.gau").string();
}
