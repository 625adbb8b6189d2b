// Loading a gauge module as the simulator does: by path, finding its two
// exported records by name only.
#pragma once

#include <string>
#include <vector>

#include "frame/records.h"

class LoadedModule {
 public:
  // Throws HostError naming the path and what was wrong.
  explicit LoadedModule(const std::string& path);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  ModuleLinkage& linkage() const { return *linkage_; }
  ImportTableRecord& imports() const { return *imports_; }
  const std::string& path() const { return path_; }

  // The gauge header of that name, or null.
  GaugeHeader* find_gauge(const std::string& name) const;
  int gauge_count() const;
  // Every gauge's name, in catalogue order (for "did you mean").
  std::vector<std::string> gauge_names() const;

 private:
  std::string path_;
  void* handle_ = nullptr;
  ModuleLinkage* linkage_ = nullptr;
  ImportTableRecord* imports_ = nullptr;
};

// The default module path: gauges/KALVER.gau beside the running program.
std::string default_module_path();

// A gauge's callback as `list`, `tree` and the catalogue pages name it:
// "none", "yes", or "null" for the module's one do-nothing callback. The host
// cannot see into a callback, but that one is the only callback several
// headers share.
const char* callback_word(const ModuleLinkage& linkage, const GaugeHeader* g);
