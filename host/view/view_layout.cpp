// The view's composition and geometry (see view_layout.h).
#include "host/view/view_layout.h"

#include <SDL_mouse.h>

#include <algorithm>
#include <cmath>

#include "frame/element_model.h"
#include "host/error.h"
#include "host/host.h"
#include "host/panel_render.h"
#include "host/render_step.h"

// Gauge names take precedence: when any are given, the window name is ignored. With neither, the
// configuration comes back unchanged.
PanelConfig view_panel(Host& host, const ResourcePack& pack, const PanelConfig& cfg,
                       const std::string& window, const std::vector<std::string>& gauges) {
  if (!gauges.empty()) {
    for (const std::string& g : gauges)
      if (host.installed(g) == nullptr) host.install(g);
    return contact_sheet(host, pack, "the named gauges");
  }
  if (window.empty()) return cfg;
  for (const PanelWindow& w : cfg.windows) {
    // The first window in configuration order that matches any of the three spellings wins, so an
    // earlier window titled "2" is chosen over a later one numbered 2.
    if (w.section == window || w.title == window || std::to_string(w.number) == window) {
      PanelConfig one;
      one.path = cfg.path;
      one.windows.push_back(w);
      // The window is shown alone, so its position is reset to 0 and one the configuration hides
      // becomes visible. These edits touch only the copy, never cfg.
      one.windows.back().position = 0;
      one.windows.back().visible = true;
      return one;
    }
  }
  std::string known;
  for (const PanelWindow& w : cfg.windows)
    known += (known.empty() ? "" : ", ") + w.section + (w.title.empty() ? "" : " (" + w.title + ")");
  throw HostError(cfg.path + " has no window \"" + window + "\" (it has " + known + ")");
}

ViewPlace place_panel(int panel_w, int panel_h, int area_w, int area_h, bool fit, double scale) {
  ViewPlace p;
  if (panel_w <= 0 || panel_h <= 0) return p;
  if (fit && area_w > 0 && area_h > 0) {
    // The smaller ratio makes both sides fit. An 800x600 panel in a 1000x600 area gives min(1.25,
    // 1.0) = 1.0, hence x = (1000 - 800) / 2 = 100 and y = 0.
    p.zoom = std::min(double(area_w) / panel_w, double(area_h) / panel_h);
    p.w = std::max(1, static_cast<int>(std::floor(panel_w * p.zoom)));
    p.h = std::max(1, static_cast<int>(std::floor(panel_h * p.zoom)));
    p.x = (area_w - p.w) / 2;
    p.y = (area_h - p.h) / 2;
  } else {
    p.zoom = scale;
    p.w = static_cast<int>(std::lround(panel_w * scale));
    p.h = static_cast<int>(std::lround(panel_h * scale));
  }
  return p;
}

std::vector<ViewGauge> view_gauges(Host& host, PanelRenderer& panel, double zoom) {
  std::vector<ViewGauge> out;
  for (const PlacedWindow& pw : panel.layout().windows)
    for (const PlacedGauge& g : pw.gauges) {
      InstalledGauge* ig = host.installed(g.entry->name);
      if (ig == nullptr) continue;
      std::optional<Size> s = panel.renderer().gauge_size(*ig->header);
      ViewGauge vg;
      vg.name = g.entry->name;
      vg.x = g.x;
      vg.y = g.y;
      vg.w = g.w;
      vg.h = g.h;
      // A gauge 200 wide drawn 300 wide gives 1.5. hit_test divides by this factor and locate_rect
      // multiplies by it, so the list must be rebuilt when the panel's zoom changes. Without a
      // natural size the zoom itself stands in.
      vg.sx = s ? g.w / s->width : zoom;
      vg.sy = s ? g.h / s->height : zoom;
      out.push_back(vg);
    }
  return out;
}

std::optional<ViewHit> hit_test(Host& host, const std::vector<ViewGauge>& gauges, double px,
                                double py) {
  for (size_t i = gauges.size(); i-- > 0;) {
    const ViewGauge& g = gauges[i];
    if (px < g.x || py < g.y || px >= g.x + g.w || py >= g.y + g.h) continue;
    InstalledGauge* ig = host.installed(g.name);
    if (ig == nullptr) continue;
    ViewHit hit;
    hit.gauge = i;
    // From panel pixels back to gauge pixels: with g.x = 100 and sx = 1.5, px = 130 gives 30 / 1.5
    // = 20. The box test above has already ruled out a negative offset.
    hit.gauge_x = static_cast<int32_t>(std::floor((px - g.x) / g.sx));
    hit.gauge_y = static_cast<int32_t>(std::floor((py - g.y) / g.sy));
    auto rects = child_rects(ig->header);
    for (size_t r = 0; r < rects.size(); ++r) {
      const MouseRect& m = *rects[r];
      if (hit.gauge_x >= m.x && hit.gauge_x < m.x + m.w && hit.gauge_y >= m.y &&
          hit.gauge_y < m.y + m.h) {
        hit.rect = static_cast<int>(r);
        hit.record = rects[r];
        hit.point = {hit.gauge_x - m.x, hit.gauge_y - m.y};
        break;
      }
    }
    // The topmost gauge takes the point even when none of its rectangles holds it (rect stays -1),
    // so gauges beneath it are not tried.
    return hit;
  }
  return std::nullopt;
}

bool repeats_while_held(const MouseRect& r) { return (r.mouse_flags & mouse_flag_repeat) != 0; }

int wheel_step_rect(const std::vector<MouseRect*>& rects, int hovered, bool up) {
  auto stepping = [&](int i, int32_t cursor) {
    return i >= 0 && i < static_cast<int>(rects.size()) && repeats_while_held(*rects[i]) &&
           rects[i]->cursor == cursor;
  };
  // For a pair at 4 (decreasing) and 5 (increasing), hovering 5 gives 5 for up and 4 for down. The
  // lambda checks bounds, so a hovered -1 or a neighbour outside the list ends in -1.
  if (stepping(hovered, cursor_increase))
    return up ? hovered : stepping(hovered - 1, cursor_decrease) ? hovered - 1 : -1;
  if (stepping(hovered, cursor_decrease))
    return !up ? hovered : stepping(hovered + 1, cursor_increase) ? hovered + 1 : -1;
  return -1;
}

int system_cursor_for(int32_t id) {
  switch (id) {
    case cursor_increase:
    case cursor_decrease: return SDL_SYSTEM_CURSOR_SIZEWE;  // a knob turned either way
    case 3: return SDL_SYSTEM_CURSOR_SIZENS;
    case 4: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case cursor_hand: return SDL_SYSTEM_CURSOR_HAND;
    case 6: return SDL_SYSTEM_CURSOR_SIZEALL;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

std::optional<std::pair<int, int>> locate_rect(Host& host, const std::vector<ViewGauge>& gauges,
                                               const ViewPlace& place, const std::string& gauge,
                                               int rect) {
  for (const ViewGauge& g : gauges) {
    if (g.name != gauge) continue;
    InstalledGauge* ig = host.installed(gauge);
    if (ig == nullptr) return std::nullopt;
    auto rects = child_rects(ig->header);
    if (rect < 0 || rect >= static_cast<int>(rects.size())) return std::nullopt;
    const MouseRect& m = *rects[rect];
    // The added half aims at the middle of a gauge pixel, so that hit_test's floor lands on it
    // again. With m.x = 10, m.w = 5, g.sx = 2 and g.x = 100: 100 + 12.5 * 2 = 125, and back, 25 /
    // 2 floors to 12, inside 10..14.
    double px = g.x + (m.x + m.w / 2 + 0.5) * g.sx;
    double py = g.y + (m.y + m.h / 2 + 0.5) * g.sy;
    return std::pair<int, int>{place.x + static_cast<int>(std::floor(px)),
                               place.y + static_cast<int>(std::floor(py))};
  }
  return std::nullopt;
}
