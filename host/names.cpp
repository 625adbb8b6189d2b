/*
 * Translates between numbers and names for a gauge's elements and child rectangles, and for key
 * events. A ModuleNames finds its catalogue through the address of the linkage record and checks
 * it once, on construction; a lookup then goes from the gauge header to that gauge's table, and
 * from there to a name or an index. Both directions apply the same test of a well-formed name, so
 * a name that would not be shown is not accepted either. Key events come from a table built into
 * the host and need no module.
 */
#include "host/names.h"

#if defined(_WIN32)
#include <windows.h>

#include "host/win32/names.h"
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstring>

#include "frame/key_events.h"
#include "host/module.h"

namespace {

// A name the host accepts: 1 to 63 characters, lower case, digits and '_'.
bool well_formed(const char* name) {
  if (name == nullptr) return false;
  std::size_t n = 0;
  // The length test comes before the loop moves on, so an unterminated name is read no further
  // than its 64th byte: 63 characters pass, 64 are refused.
  for (; name[n] != '\0'; ++n) {
    const char c = name[n];
    if (n >= 63 || !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return n > 0;
}

const char* pick(const char* const* names, uint32_t count, std::size_t index) {
  if (names == nullptr || index >= count) return nullptr;
  return well_formed(names[index]) ? names[index] : nullptr;
}

std::optional<std::size_t> index_of(const char* const* names, uint32_t count,
                                    std::string_view name) {
  if (names == nullptr) return std::nullopt;
  // A malformed entry is skipped but keeps its place, so the index returned is still the position
  // in the table. Of two equal names the first wins.
  for (uint32_t i = 0; i < count; ++i)
    if (well_formed(names[i]) && name == names[i]) return i;
  return std::nullopt;
}

// Looks the catalogue up in the same loaded file as `address`.
#if defined(_WIN32)
const NameCatalogue* catalogue_beside(const void* address) {
  HMODULE module = nullptr;
  // The flag leaves the module's reference count alone, so there is no handle to free afterwards.
  if (!GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(address), &module))
    return nullptr;
  auto* c = reinterpret_cast<const NameCatalogue*>(
      reinterpret_cast<void*>(GetProcAddress(module, names_symbol)));
  // The Windows module exports none: the host's own, for the module it was built with.
  return c != nullptr ? c : win32_built_in_names(*static_cast<const ModuleLinkage*>(address));
}
#else
const NameCatalogue* catalogue_beside(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return nullptr;
  // RTLD_NOLOAD loads nothing: it gives a handle only if the file is already in the process. That
  // handle still counts as a reference, which dlclose below gives back.
  void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  auto* c = static_cast<const NameCatalogue*>(dlsym(handle, names_symbol));
  // The symbol must lie in that very file, not in one loaded before it.
  Dl_info where{};
  if (c != nullptr && (dladdr(c, &where) == 0 || where.dli_fbase != info.dli_fbase)) c = nullptr;
  dlclose(handle);  // the module stays loaded: its owner holds it
  return c;
}
#endif

#define KV_KEY_EVENT_INFO(name, number, description) {number, #name + 4 /* past "key_" */, description},
// The entries must stand in ascending order of number, because find_key_event searches by halving
// and could miss one out of order.
const KeyEventInfo key_event_table[] = {KV_KEY_EVENTS(KV_KEY_EVENT_INFO)};
#undef KV_KEY_EVENT_INFO

}  // namespace

ModuleNames::ModuleNames(const ModuleLinkage& linkage)
    : catalogue_(valid(catalogue_beside(&linkage))) {}

ModuleNames::ModuleNames(const LoadedModule& module) : ModuleNames(module.linkage()) {}

const NameCatalogue* ModuleNames::valid(const NameCatalogue* c) {
  // The version is compared before the other fields are read, since another version may lay them
  // out differently.
  if (c == nullptr || c->version != names_version || c->gauges == nullptr) return nullptr;
  // The ceiling bounds the walk in of(); a larger count is treated as no catalogue at all.
  return c->gauge_count <= 4096 ? c : nullptr;
}

const GaugeNames* ModuleNames::of(const GaugeHeader* g) const {
  if (catalogue_ == nullptr || g == nullptr) return nullptr;
  // Tables are matched by the header's address, not its name, so g must come from the same loaded
  // module as the catalogue.
  for (uint32_t i = 0; i < catalogue_->gauge_count; ++i) {
    const GaugeNames* n = catalogue_->gauges[i];
    if (n != nullptr && n->gauge == g) return n;
  }
  return nullptr;
}

const char* ModuleNames::element(const GaugeHeader* g, std::size_t index) const {
  const GaugeNames* n = of(g);
  return n ? pick(n->elements, n->element_count, index) : nullptr;
}

const char* ModuleNames::rect(const GaugeHeader* g, std::size_t index) const {
  const GaugeNames* n = of(g);
  return n ? pick(n->rects, n->rect_count, index) : nullptr;
}

std::optional<std::size_t> ModuleNames::element_index(const GaugeHeader* g,
                                                      std::string_view name) const {
  const GaugeNames* n = of(g);
  return n ? index_of(n->elements, n->element_count, name) : std::nullopt;
}

std::optional<std::size_t> ModuleNames::rect_index(const GaugeHeader* g,
                                                   std::string_view name) const {
  const GaugeNames* n = of(g);
  return n ? index_of(n->rects, n->rect_count, name) : std::nullopt;
}

std::span<const KeyEventInfo> key_events() { return key_event_table; }

const KeyEventInfo* find_key_event(uint32_t event) {
  auto it = std::lower_bound(std::begin(key_event_table), std::end(key_event_table), event,
                             [](const KeyEventInfo& k, uint32_t e) { return k.event < e; });
  // lower_bound stops at the first number not below the one asked, which may be a larger one or
  // the end, so equality is tested as well.
  return it != std::end(key_event_table) && it->event == event ? &*it : nullptr;
}

const KeyEventInfo* find_key_event_named(std::string_view name) {
  for (const KeyEventInfo& k : key_event_table)
    if (name == k.name) return &k;
  return nullptr;
}
