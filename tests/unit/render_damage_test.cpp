// Drawing only what changed: a panel drawn frame after frame from its damaged
// rectangles must be, pixel for pixel, the panel drawn whole at each frame,
// and every pixel that changed must lie in a rectangle the panel reports.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/panel_render.h"
#include "host/render_step.h"

namespace {

std::vector<uint32_t> pixels(cairo_surface_t* s) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  std::vector<uint32_t> out;
  out.reserve(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)  // an RGB24 pixel's top byte is undefined
      out.push_back(reinterpret_cast<const uint32_t*>(d + size_t(y) * stride)[x] & 0xFFFFFF);
  return out;
}

bool in_any(const std::vector<DeviceRect>& rects, int x, int y) {
  for (const DeviceRect& r : rects)
    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
  return false;
}

// The first pixel of `now` that differs from `want`, as "x,y", or "".
std::string first_difference(const std::vector<uint32_t>& now, const std::vector<uint32_t>& want,
                             int width) {
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] != want[i]) return std::to_string(i % width) + "," + std::to_string(i / width);
  return "";
}

// One frame of a flight: needles, cards, tapes, drums and readouts move;
// now and then the INVERTER selector is turned OFF and back to 1, which
// takes the displays' power away and gives it back: lamps light and go out,
// every element over the screens is hidden and then shown again.
void fly(Host& host, int t) {
  VariableStore& v = host.variables();
  v.set(0x3d, 150 + 40 * std::sin(t / 5.0));  // indicated airspeed, knots
  v.set(0x54, std::fmod(t * 7.3, 360));       // heading, degrees
  v.set(0x4a, 5000 + 230.0 * t);              // altitude, feet
  v.set(0x50, 25 * std::sin(t / 3.0));        // bank, degrees
  v.set(0x4e, 8 * std::sin(t / 4.0));         // pitch, degrees
  v.set(0x41, 1500 * std::sin(t / 6.0) / 0.76884375);  // vertical speed
  if (t % 7 == 3) host.click("OH", 7);  // INVERTER OFF
  if (t % 7 == 6) host.click("OH", 6);  // INVERTER 1
}

TEST(PanelDamage, DrawingOnlyTheDamageIsDrawingEverythingAndCoversEveryChange) {
  // At 1:1, at zooms that put gauges on fractional device pixels (a view's
  // fit to its window gives such a zoom) and enlarged, where bitmaps are
  // made at the larger size and turned pictures magnified.
  for (double scale : {1.0, 0.6, 0.8373, 1.5}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    ResourcePack pack = load_pack(pack_beside(KV_MODULE_PATH));
    Host host{KV_MODULE_PATH};
    PanelConfig cfg = load_panel_cfg(KV_SOURCE_DIR "/share/panel.cfg");
    install_placed(host, cfg);
    host.variables().set(0xa6, 1);   // a generator on line: the displays draw
    host.variables().set(0x318, 1);  // flight director bars shown
    PanelRenderer running(host, pack, cfg, scale);
    PanelRenderer whole(host, pack, cfg, scale);
    const int width = cairo_image_surface_get_width(running.image());
    host.frame();
    running.draw();
    whole.draw(true);
    std::vector<uint32_t> before = pixels(running.image());
    for (int t = 1; t <= 24; ++t) {
      fly(host, t);
      host.frame();
      running.draw();
      whole.draw(true);
      std::vector<uint32_t> now = pixels(running.image());
      ASSERT_EQ(first_difference(now, pixels(whole.image()), width), "") << "frame " << t;
      for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] == before[i]) continue;
        ASSERT_TRUE(in_any(running.damage(), int(i % width), int(i / width)))
            << "frame " << t << ": pixel " << i % width << "," << i / width
            << " changed outside the damage";
      }
      before = std::move(now);
    }
    // The same frame drawn again draws nothing.
    running.draw();
    EXPECT_TRUE(running.damage().empty());
  }
}

}  // namespace
