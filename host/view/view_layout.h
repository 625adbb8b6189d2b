// What panelhost view shows and how a window point reaches the panel: the
// panel configuration composed for the window, the panel's place in the
// window (1:1 or fit, letterboxed), the child rectangle under a point, the
// cursor each rectangle asks for and the host's reading of the mouse flags.
// No drawing and no SDL here: the view's loop (cmd_view.cpp) calls these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/records.h"
#include "host/panel_cfg.h"

class Host;
class ResourcePack;

// The panel a view opens: the whole configuration, one window of it (by its
// section "Window01", its number 1 or its title), or with gauge names those
// gauges side by side at their own size. Throws HostError naming the window
// when there is no such one.
PanelConfig view_panel(Host& host, const ResourcePack& pack, const PanelConfig& cfg,
                       const std::string& window, const std::vector<std::string>& gauges);

// The panel's place in the window's area: `zoom` window pixels per pixel of
// the panel drawn at scale 1, and the top-left corner. Fit keeps the panel's
// aspect and centres it (the rest is letterbox); 1:1 puts it at the top-left.
struct ViewPlace {
  double zoom = 1.0;
  int x = 0, y = 0, w = 0, h = 0;  // the panel's rectangle in the window
};
ViewPlace place_panel(int panel_w, int panel_h, int area_w, int area_h, bool fit, double scale);

// A placed gauge as the renderer lays it out at the place's zoom: its
// rectangle in pixels of the drawn panel and its panel pixels per gauge
// pixel.
struct ViewGauge {
  std::string name;
  double x = 0, y = 0, w = 0, h = 0;
  double sx = 1, sy = 1;
};

// The placed gauges of a panel renderer drawn at `zoom` (its scale).
class PanelRenderer;
std::vector<ViewGauge> view_gauges(Host& host, PanelRenderer& panel, double zoom);

// The child rectangle under a point of the drawn panel: gauges are
// tried from the last placed (drawn on top) to the first, and within a
// gauge its child rectangles in list order, the first whose box holds the
// point; `point` is measured from the box's top-left in gauge pixels.
struct ViewHit {
  size_t gauge = 0;  // index into the list given
  int rect = -1;     // child index in list order; -1 over the gauge but no rectangle
  MouseRect* record = nullptr;
  Point point{0, 0};
  int32_t gauge_x = 0, gauge_y = 0;  // the point in the gauge's pixels
};
std::optional<ViewHit> hit_test(Host& host, const std::vector<ViewGauge>& gauges, double px,
                                double py);

// The host's reading of the mouse flags it hands to the module.
inline constexpr uint32_t mouse_flag_press = 0x20000000u;   // called on a left press
inline constexpr uint32_t mouse_flag_repeat = 0x00200000u;  // again while held
// Held over a rectangle with the repeat bit: the first repeat after
// repeat_delay_ms, then one every repeat_period_ms.
inline constexpr uint32_t repeat_delay_ms = 400;
inline constexpr uint32_t repeat_period_ms = 100;
bool repeats_while_held(const MouseRect& r);

// The wheel over one rectangle of a stepping pair: the rectangle a notch
// steps with (up: the increasing one, cursor 1; down: the decreasing one,
// cursor 2). A pair is a decreasing stepping rectangle followed in list order
// by its increasing one, as the gauges' tables list them. -1 when the hovered
// rectangle is no stepping one, or has no partner that way.
int wheel_step_rect(const std::vector<MouseRect*>& rects, int hovered, bool up);

// The pointer over a rectangle: the SDL system cursor (an SDL_SystemCursor
// value) nearest the rectangle's cursor id.
int system_cursor_for(int32_t cursor_id);

// The window point of a child rectangle's centre, the panel drawn at the
// place's zoom with its top-left at the place's corner: for scripts
// (panelhost view --locate GAUGE:RECT).
std::optional<std::pair<int, int>> locate_rect(Host& host, const std::vector<ViewGauge>& gauges,
                                               const ViewPlace& place, const std::string& gauge,
                                               int rect);
