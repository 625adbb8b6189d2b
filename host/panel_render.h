// A whole panel drawn from its panel configuration: every window with its
// background, every gauge it places at the size it asks.
//
//   PanelConfig cfg = load_panel_cfg("panel.cfg");
//   install_placed(host, cfg);
//   PanelRenderer panel(host, pack, cfg, 1.0);
//   host.frame();
//   panel.draw();
//   write_png(panel.image(), "panel.png");
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "host/panel_cfg.h"
#include "host/render.h"

// Installs every gauge of KALVER the configuration places that the host has
// not yet installed, once per name, in the order they are placed; a name the
// module does not know is left to the renderer's layout, which names its
// line. Other libraries' gauges are left alone.
void install_placed(Host& host, const PanelConfig& cfg);

// The most device pixels a gauge's bitmap pixel may take in a panel: a gauge
// asked to be drawn larger (a background of 1 by 33 pixels sized by its
// width, say) is refused.
inline constexpr double largest_gauge_scale = 64.0;

class PanelRenderer {
 public:
  // Draws the configuration's gauges, which the host must have installed,
  // and other libraries' gauges as labelled placeholders of their size.
  // Throws HostError for an unknown gauge name, a window that cannot be sized,
  // a gauge that is not installed or one drawn beyond largest_gauge_scale.
  PanelRenderer(Host& host, const ResourcePack& pack, const PanelConfig& cfg, double scale);

  // Draws the host's last frame. Only what changed is drawn again: the
  // windows' backgrounds are drawn once, and of the gauges only the
  // rectangles where an element was shown, hidden, moved or changed, unless
  // `every_gauge`, which draws every gauge whole.
  void draw(bool every_gauge = false);
  cairo_surface_t* image() { return image_.get(); }
  // The rectangles of image() that the last draw() drew: the whole picture
  // at the first, none when nothing changed. A view presents only these.
  const std::vector<DeviceRect>& damage() const { return damage_; }
  Renderer& renderer() { return renderer_; }
  const PanelLayout& layout() const { return layout_; }
  // The placements that lie wholly outside their window: not drawn.
  const std::vector<const PanelGaugeEntry*>& outside() const { return outside_; }

 private:
  struct Placement {
    size_t gauge;  // index into host.gauges()
    double x, y, sx, sy;
    int clip_x, clip_y, clip_w, clip_h;
    // The root bitmap is opaque and covers the whole clip: while the root is
    // drawn, nothing of the background shows under the gauge.
    bool opaque_root;
    GaugeRenderState state;
  };
  Host& host_;
  Renderer renderer_;
  PanelLayout layout_;
  Surface base_;   // screen and window backgrounds
  Surface image_;  // the picture
  std::vector<Placement> placements_;
  std::vector<const PanelGaugeEntry*> outside_;
  std::vector<DeviceRect> damage_;
  bool drawn_ = false;
};
