// The readouts against their gauges' artwork: every string element's box and
// every child mouse rectangle lies inside its gauge's background, and the
// text each readout shows puts no ink outside its box, which the host would
// cut off. The pictures' own boxes are checked in artwork_test.cpp. Checked on the whole panel after frames of a
// few cockpit states (powered, on an approach, at the far ends of the ranges).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/element_model.h"
#include "host/error.h"
#include "host/host.h"
#include "host/names.h"
#include "host/render.h"
#include "host/render_step.h"
#include "host/render_text.h"

namespace {

using State = std::vector<std::pair<uint32_t, double>>;

// The avionics and the lamps powered: the state every other adds to.
const State powered = {{0x0d, 1}, {0xa6, 1}, {0xa5, 1}};

struct NamedState {
  const char* name;
  State vars;
};
const NamedState states[] = {
    {"powered, at rest", {}},
    {"on an approach",
     {{0x2e, 0x87}, {0x28, 20}, {0x2c, 1}, {0x29, -15}, {0x3d, 124}, {0x54, 272}, {0x6b, 330},
      {0x2d, 275}, {0x2b, 1}, {0x1f, 4.7}, {0x23, 12.3}, {0x37, 0x01}, {0x340, 62}, {0x49, 60},
      {0x4a, 250}}},
    {"far ends of the ranges",
     {{0x2e, 0x07}, {0x3d, 400}, {0x54, 359.9}, {0x6b, 181}, {0x2d, 359}, {0x1f, 199.9},
      {0x23, 188.8}, {0x37, 0x87}, {0x340, 400}, {0x49, 12000}, {0x4a, 39000}, {0x6d, 39000}}},
};

// One line per fault of the gauges' readouts as they stand after the host's
// last frame.
std::vector<std::string> readout_faults(Host& host, const ResourcePack& pack,
                                        const std::string& state) {
  std::vector<std::string> faults;
  Renderer sizes(pack);
  const ModuleNames names(host.module());
  for (const InstalledGauge& g : host.gauges()) {
    std::optional<Size> background = sizes.gauge_size(*g.header);
    if (!background) continue;
    std::vector<MouseRect*> rects = child_rects(g.header);
    for (size_t i = 0; i < rects.size(); ++i) {
      const MouseRect& r = *rects[i];
      if (r.x < 0 || r.y < 0 || int64_t(r.x) + r.w > background->width ||
          int64_t(r.y) + r.h > background->height) {
        std::ostringstream f;
        f << g.header->name << " rectangle " << i << ": box (" << r.x << "," << r.y << "," << r.w
          << "," << r.h << ") does not fit the " << background->width << "x"
          << background->height << " background";
        faults.push_back(f.str());
      }
    }
    for (size_t i = 0; i < g.views.size(); ++i) {
      const ElementView& v = g.views[i];
      if (v.element->kind != string) continue;
      const auto& s = *reinterpret_cast<const StringElement*>(v.element);
      std::ostringstream where;
      where << g.header->name << "#" << i;
      if (const char* n = names.element(g.header, i)) where << " (" << n << ")";
      const int32_t x = s.head.position.x, y = s.head.position.y;
      if (x < 0 || y < 0 || x + int64_t(s.box_w) > background->width ||
          y + int64_t(s.box_h) > background->height) {
        std::ostringstream f;
        f << where.str() << ": box " << s.box_w << "x" << s.box_h << " at (" << x << "," << y
          << ") does not fit the " << background->width << "x" << background->height
          << " background";
        faults.push_back(f.str());
      }
      if (!v.asked || v.text.empty()) continue;
      std::optional<TextInk> ink = text_ink(s, v.text);
      // Antialiased edges may reach a quarter pixel past the outline.
      constexpr double slack = 0.25;
      if (ink && (ink->x0 < -slack || ink->y0 < -slack || ink->x1 > s.box_w + slack ||
                  ink->y1 > s.box_h + slack)) {
        std::ostringstream f;
        f << where.str() << ": \"" << v.text << "\" (" << state << ") inks " << ink->x0 << ".."
          << ink->x1 << " by " << ink->y0 << ".." << ink->y1 << ", cut at its " << s.box_w << "x"
          << s.box_h << " box";
        faults.push_back(f.str());
      }
    }
  }
  return faults;
}

TEST(Readouts, BoxesInsideTheirBackgroundsAndTextInsideTheirBoxes) {
  const ResourcePack pack = load_pack(pack_beside(KV_MODULE_PATH));
  for (const NamedState& st : states) {
    Host host(KV_MODULE_PATH, false);
    host.install_all();
    for (auto [token, value] : powered) host.variables().set(token, value);
    for (auto [token, value] : st.vars) host.variables().set(token, value);
    host.frame();
    host.advance_clock(1000);
    host.frame();
    for (const std::string& fault : readout_faults(host, pack, st.name)) ADD_FAILURE() << fault;
  }
}

}  // namespace
