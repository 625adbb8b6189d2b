// Names the host shows and accepts beside numbers: the names of each gauge's
// elements and child mouse rectangles, read from the module's name catalogue
// (the native module exports it as `KalverNames`; a module without one, such
// as the Windows build, simply has no names), and the key events with what
// each does (frame/key_events.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "frame/names.h"
#include "frame/records.h"

class LoadedModule;

class ModuleNames {
 public:
  ModuleNames() = default;
  // Finds the catalogue of the module that holds `linkage` (a loaded module's
  // Linkage record); none if the module exports no names or a catalogue of
  // another version.
  explicit ModuleNames(const ModuleLinkage& linkage);
  explicit ModuleNames(const LoadedModule& module);
  // From a catalogue in hand (tests).
  explicit ModuleNames(const NameCatalogue* catalogue) : catalogue_(valid(catalogue)) {}

  bool present() const { return catalogue_ != nullptr; }

  // The name of element `index` in drawing order, or of child rectangle
  // `index` in list order; null where the gauge names none.
  const char* element(const GaugeHeader* g, std::size_t index) const;
  const char* rect(const GaugeHeader* g, std::size_t index) const;
  // The index of the element or child rectangle of that name.
  std::optional<std::size_t> element_index(const GaugeHeader* g, std::string_view name) const;
  std::optional<std::size_t> rect_index(const GaugeHeader* g, std::string_view name) const;

  // The gauge's table, or null.
  const GaugeNames* of(const GaugeHeader* g) const;

 private:
  static const NameCatalogue* valid(const NameCatalogue* c);
  const NameCatalogue* catalogue_ = nullptr;
};

struct KeyEventInfo {
  uint32_t event;
  const char* name;         // "engine1_start"
  const char* description;  // what the event does
};

std::span<const KeyEventInfo> key_events();
const KeyEventInfo* find_key_event(uint32_t event);
const KeyEventInfo* find_key_event_named(std::string_view name);
