// The Windows host's copy of the module's names. The host is linked with the
// module's own sources (the gauge files define their names beside their
// records); a loaded module's gauges are matched to them by position, name,
// and the count of elements and child rectangles, and a catalogue whose
// entries point at the loaded module's headers is made once per load.
#include "host/win32/names.h"

#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "frame/catalogue.h"
#include "host/host.h"

namespace {

#define KV_NAMES_ADDRESS(g) &g##_names,
const GaugeNames* const built_in[] = {KV_GAUGES(KV_NAMES_ADDRESS)};
#undef KV_NAMES_ADDRESS

size_t element_count(const GaugeHeader* g) { return drawing_order(g).size(); }

size_t rect_count(const GaugeHeader* g) { return child_rects(const_cast<GaugeHeader*>(g)).size(); }

bool same_gauge(const GaugeHeader* loaded, const GaugeHeader* own) {
  return loaded != nullptr && own != nullptr && loaded->name != nullptr && own->name != nullptr &&
         std::strcmp(loaded->name, own->name) == 0 &&
         element_count(loaded) == element_count(own) && rect_count(loaded) == rect_count(own);
}

struct Mapped {
  std::vector<GaugeNames> names;
  std::vector<const GaugeNames*> pointers;
  NameCatalogue catalogue{};
};

}  // namespace

const NameCatalogue* win32_built_in_names(const ModuleLinkage& linkage) {
  // One catalogue per load (a module loaded again at the same address has
  // the same headers); kept for the run, a few kilobytes each.
  static std::map<std::pair<const void*, const void*>, std::unique_ptr<Mapped>> made;
  auto key = std::make_pair(static_cast<const void*>(&linkage),
                            static_cast<const void*>(linkage.gauges[0]));
  if (auto it = made.find(key); it != made.end()) return it->second ? &it->second->catalogue : nullptr;
  auto m = std::make_unique<Mapped>();
  size_t i = 0;
  for (; linkage.gauges[i] != nullptr; ++i) {
    if (i >= std::size(built_in) || !same_gauge(linkage.gauges[i], built_in[i]->gauge)) {
      made[key] = nullptr;
      return nullptr;
    }
    GaugeNames n = *built_in[i];
    n.gauge = linkage.gauges[i];
    m->names.push_back(n);
  }
  if (i != std::size(built_in)) {
    made[key] = nullptr;
    return nullptr;
  }
  for (const GaugeNames& n : m->names) m->pointers.push_back(&n);
  m->catalogue = {names_version, static_cast<uint32_t>(m->pointers.size()), m->pointers.data()};
  return &(made[key] = std::move(m))->catalogue;
}
