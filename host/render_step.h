// Drawing what the host showed at its last frame to a PNG file: the scenario
// command `render FILE.png [GAUGE]` and `panelhost render` share these.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "host/panel_cfg.h"
#include "resources/pack.h"

class Host;

// KALVER.pack in the module's folder.
std::string pack_beside(const std::string& module_path);
// Throws HostError naming the file when it cannot be read, or a bitmap with no
// pixels (0 wide or high), which no element could be drawn from.
ResourcePack load_pack(const std::string& path);

// Every installed gauge at its own size, in install order, side by side in
// rows on a sheet at most 1600 pixels wide: a panel of one window.
PanelConfig contact_sheet(Host& host, const ResourcePack& pack, const std::string& name);

// What a picture left out: the bitmap ids the pack lacked, and the gauges
// that lie wholly outside their window ("p.cfg:4: gauge OH").
struct LeftOut {
  std::set<int32_t> missing;
  std::vector<std::string> outside;
};

// What to draw over a picture for a gauge builder (host/render_overlay.h):
// each child mouse rectangle's box, each element's position.
struct Overlay {
  bool rects = false;
  bool elements = false;
  bool any() const { return rects || elements; }
};

// One installed gauge at `scale` device pixels per gauge pixel, or a panel
// whose gauges the host has installed, written to a PNG file ("-": standard
// output), with the overlay asked over every gauge. Throw HostError for a
// gauge that is not installed or a file that cannot be written.
LeftOut write_gauge_png(Host& host, const ResourcePack& pack, const std::string& gauge,
                        double scale, const std::string& png_path, const Overlay& overlay = {});
LeftOut write_panel_png(Host& host, const ResourcePack& pack, const PanelConfig& cfg, double scale,
                        const std::string& png_path, const Overlay& overlay = {});

// The scenario command: one installed gauge, or with an empty name every
// installed gauge on a contact sheet, drawn from KALVER.pack beside the
// module.
void render_step(Host& host, const std::string& png_path, const std::string& gauge);
