// The simulator's panel configuration (panel.cfg): which gauges sit where in
// which window, and how the windows of a panel lie on the screen.
//
//   [Window Titles]
//   window00=Main Panel
//
//   [Window00]
//   size_mm=1400,620            design units of the window, one per pixel at scale 1
//   position=7                  where the window sits: 0 1 2 top, 3 4 5 middle, 6 7 8 bottom
//   visible=1
//   background_color=30,32,34   red, green, blue
//   file=panel_back.bmp         optional 24-bit BMP under the gauges, beside panel.cfg
//   gauge00=KALVER!PFD, 20,40                 default size, background's aspect
//   gauge01=KALVER!ASI, 200,40,190            190 wide, background's aspect
//   gauge02=KALVER!OH, 0,0,600,301            exactly this box
//
// Comments start with // or ;. Other sections ([Views], [Color] ...) and other
// window keys (ident, window_size, zorder ...) are the simulator's and are
// skipped. docs/rendering.md tells how gauges are sized and windows laid out.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct PanelGaugeEntry {
  std::string library;  // "KALVER"
  std::string name;     // "ASI"
  int x = 0, y = 0;     // design units of the window
  std::optional<int> w, h;
  int line = 0;
  // A gauge of this module's library, KALVER (any case); the others, of
  // libraries this host does not load, are drawn as placeholders.
  bool served() const;
};

// The side of another library's gauge placed without a width, in design
// units: its size is not known here.
inline constexpr int placeholder_size = 100;

struct PanelWindow {
  std::string section;  // "Window00"
  int number = 0;
  std::string title;
  int line = 0;  // of the section header
  std::optional<int> size_w, size_h;
  int position = 0;
  bool visible = true;
  uint32_t background_rgb = 0;  // 0xRRGGBB
  std::string file;             // as written
  int file_line = 0;
  std::vector<PanelGaugeEntry> gauges;
};

struct PanelConfig {
  std::string path;  // for messages and to find `file` bitmaps
  std::vector<PanelWindow> windows;  // in file order
};

// Real panels place gauges of several libraries side by side: a gauge of a
// library other than KALVER is kept, as a placeholder of the size its line
// asks (placeholder_size across, and as high as wide, where it asks none).
//
// Throws HostError "PATH:LINE: expected ..., got ..." for a malformed line.
PanelConfig parse_panel_cfg(const std::string& text, const std::string& path);
PanelConfig load_panel_cfg(const std::string& path);

// What the layout needs of a gauge: its default size (millimetres, taken as
// the window's design units) and its background's size in pixels if known.
struct PanelGaugeFacts {
  uint32_t default_size_mm = 0;
  std::optional<int> background_w, background_h;
};
// Null for a gauge the module does not have.
using GaugeFactsLookup = std::function<std::optional<PanelGaugeFacts>(const std::string& name)>;

struct PlacedGauge {
  const PanelGaugeEntry* entry = nullptr;
  double x = 0, y = 0, w = 0, h = 0;  // device pixels of the panel image
};

struct PlacedWindow {
  const PanelWindow* window = nullptr;
  int x = 0, y = 0, w = 0, h = 0;  // device pixels of the panel image
  std::vector<PlacedGauge> gauges;
};

struct PanelLayout {
  int width = 0, height = 0;
  std::vector<PlacedWindow> windows;
};

// One warning per library other than KALVER that the configuration places
// gauges of: "p.cfg:12: gauge library "OTHER" is not loaded (this host serves
// KALVER): its 3 gauges are drawn as placeholders", at its first line.
std::vector<std::string> other_libraries(const PanelConfig& cfg);

// Sizes every gauge and window and lays the windows out at `scale` device
// pixels per design unit. Throws HostError "PATH:LINE: unknown gauge "NAME""
// for a gauge the lookup does not know (with the nearest of `known` offered),
// and for a window with no size.
PanelLayout layout_panel(const PanelConfig& cfg, const GaugeFactsLookup& facts, double scale,
                         const std::vector<std::string>& known = {});

// A 24-bit BMP file as rows of 0xRRGGBB, top-down. Throws HostError naming the
// file and what was wrong.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
RgbImage load_bmp(const std::string& path);

// A window's `file`, found beside the panel configuration.
std::string window_file_path(const PanelConfig& cfg, const PanelWindow& w);
// That bitmap; a HostError names the panel configuration's line.
RgbImage load_window_file(const PanelConfig& cfg, const PanelWindow& w);
