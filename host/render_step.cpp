/*
 * Turns what a host has installed into a PNG, either one gauge through render_gauge or a whole
 * panel through PanelRenderer, with the overlay painted on the finished image just before it is
 * written. The scenario command loads the pack beside the module, then takes the first path for a
 * named gauge; for an empty name it lays out a contact sheet in memory and sends it down the panel
 * path like any other configuration.
 */
#include "host/render_step.h"

#include <algorithm>

#include "host/error.h"
#include "host/host.h"
#include "host/input_file.h"
#include "host/names.h"
#include "host/panel_render.h"
#include "host/render_overlay.h"

namespace {

constexpr int sheet_width_px = 1600;
constexpr int gap_px = 8;
constexpr uint32_t sheet_rgb = 0x1C1E21;
// Far more than every bitmap of the module takes.
constexpr uint64_t pack_ceiling = 1024 * mib;

}  // namespace

std::string pack_beside(const std::string& module_path) {
  size_t slash = module_path.find_last_of('/');
  // The slash is kept in the folder part; a path without one gives the bare file name, which is
  // looked up in the working directory.
  return (slash == std::string::npos ? std::string() : module_path.substr(0, slash + 1)) +
         "KALVER.pack";
}

ResourcePack load_pack(const std::string& path) {
  check_input_file(path, "cannot open the resource pack", pack_ceiling);
  ResourcePack pack;
  try {
    pack = ResourcePack::load(path);
  } catch (const std::runtime_error& e) {
    throw HostError(e.what());
  }
  for (const auto& [id, b] : pack.all())
    if (b.width == 0 || b.height == 0)
      throw HostError(path + ": bitmap " + std::to_string(id) + " is " + std::to_string(b.width) +
                      " by " + std::to_string(b.height) + " pixels (a bitmap has pixels both ways)");
  return pack;
}

PanelConfig contact_sheet(Host& host, const ResourcePack& pack, const std::string& name) {
  Renderer sizes(pack);
  PanelConfig cfg;
  cfg.path = name;
  PanelWindow w;
  w.section = "Window00";
  w.background_rgb = sheet_rgb;
  int x = gap_px, y = gap_px, row_h = 0, width = 0;
  for (const InstalledGauge& g : host.gauges()) {
    // When the renderer has no size for the gauge, the width is default_size_mm cut to a whole
    // number plus one, so 79.5 gives 80, and the height is 32.
    Size s = sizes.gauge_size(*g.header).value_or(Size{int(g.header->default_size_mm) + 1, 32});
    // The first test leaves a gauge wider than the sheet on the row it starts, where wrapping
    // would only add an empty row.
    if (x > gap_px && x + s.width > sheet_width_px) {
      x = gap_px;
      y += row_h + gap_px;
      row_h = 0;
    }
    PanelGaugeEntry e;
    e.library = "KALVER";
    e.name = g.header->name;
    e.x = x;
    e.y = y;
    e.w = s.width;
    e.h = s.height;
    w.gauges.push_back(e);
    x += s.width + gap_px;
    width = std::max(width, x);
    row_h = std::max(row_h, s.height);
  }
  // The width already includes the gap after the longest row: two gauges of 100 by 100 give
  // 8+100+8+100+8 = 224 across and 8+100+8 = 116 down.
  w.size_w = width;
  w.size_h = y + row_h + gap_px;
  cfg.windows.push_back(std::move(w));
  return cfg;
}

LeftOut write_gauge_png(Host& host, const ResourcePack& pack, const std::string& gauge,
                        double scale, const std::string& png_path, const Overlay& overlay) {
  InstalledGauge* g = host.installed(gauge);
  if (g == nullptr) throw HostError("gauge \"" + gauge + "\" is not installed");
  Renderer renderer(pack);
  GaugeRenderState state;
  Surface image = render_gauge(renderer, *g, state, host.frame_count(), scale);
  if (overlay.any()) {
    cairo_t* cr = cairo_create(image.get());
    draw_overlay(cr, *g, ModuleNames(host.module()), overlay, 0, 0, scale, scale);
    cairo_destroy(cr);
    // Completes pending drawing, so that the image's memory holds the overlay when it is written
    // out.
    cairo_surface_flush(image.get());
  }
  write_png(image.get(), png_path);
  return {renderer.missing(), {}};
}

LeftOut write_panel_png(Host& host, const ResourcePack& pack, const PanelConfig& cfg, double scale,
                        const std::string& png_path, const Overlay& overlay) {
  PanelRenderer panel(host, pack, cfg, scale);
  panel.draw();
  if (overlay.any()) {
    const ModuleNames names(host.module());
    cairo_t* cr = cairo_create(panel.image());
    for (const PlacedWindow& w : panel.layout().windows)
      for (const PlacedGauge& pg : w.gauges) {
        const InstalledGauge* g = pg.entry->served() ? host.installed(pg.entry->name) : nullptr;
        std::optional<Size> size = g ? panel.renderer().gauge_size(*g->header) : std::nullopt;
        if (!size) continue;
        cairo_save(cr);
        // Keeps the marks of a gauge that overhangs its window off the rest of the panel. Clips
        // only shrink, so each gauge needs its own save and restore.
        cairo_rectangle(cr, w.x, w.y, w.w, w.h);
        cairo_clip(cr);
        // The scale is the placed size over the gauge's own, separately each way: 300 pixels for a
        // gauge 150 wide gives sx 2.
        draw_overlay(cr, *g, names, overlay, pg.x, pg.y, pg.w / size->width, pg.h / size->height);
        cairo_restore(cr);
      }
    cairo_destroy(cr);
    cairo_surface_flush(panel.image());
  }
  write_png(panel.image(), png_path);
  LeftOut left{panel.renderer().missing(), {}};
  for (const PanelGaugeEntry* e : panel.outside())
    left.outside.push_back(cfg.path + ":" + std::to_string(e->line) + ": gauge " + e->name);
  return left;
}

void render_step(Host& host, const std::string& png_path, const std::string& gauge) {
  ResourcePack pack = load_pack(pack_beside(host.module().path()));
  if (!gauge.empty()) {
    write_gauge_png(host, pack, gauge, 1.0, png_path);
    return;
  }
  // With no gauges the contact sheet would come out 0 wide and 16 high.
  if (host.gauges().empty()) throw HostError("no gauge is installed");
  write_panel_png(host, pack, contact_sheet(host, pack, png_path), 1.0, png_path);
}
