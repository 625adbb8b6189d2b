// What panelhost render shows a builder: pictures enlarged by a whole number
// stay pixel-sharp, and --show-rects / --show-elements mark the clickspots
// and elements over the picture.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "host/module.h"
#include "host/host.h"
#include "host/render_bitmaps.h"
#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

namespace {

TEST(ScalingFilter, NearestAtWholeNumbersSmoothingOtherwise) {
  struct Row {
    int w, h, out_w, out_h;
    cairo_filter_t filter;
  };
  const Row rows[] = {
      {10, 5, 40, 20, CAIRO_FILTER_NEAREST},  // 4 by 4
      {10, 5, 20, 15, CAIRO_FILTER_NEAREST},  // 2 by 3: whole both ways
      {10, 5, 10, 5, CAIRO_FILTER_NEAREST},
      {10, 5, 15, 10, CAIRO_FILTER_GOOD},     // 1.5 across
      {10, 5, 5, 3, CAIRO_FILTER_GOOD},       // smaller
      {10, 5, 40, 21, CAIRO_FILTER_GOOD},
      {0, 5, 40, 20, CAIRO_FILTER_GOOD},
  };
  for (const Row& r : rows)
    EXPECT_EQ(scaling_filter(r.w, r.h, r.out_w, r.out_h), r.filter)
        << r.w << "x" << r.h << " to " << r.out_w << "x" << r.out_h;
}

struct PngDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Png = std::unique_ptr<cairo_surface_t, PngDeleter>;

Png render(const std::string& args, const std::string& name) {
  const std::string path = scratch_path(name);
  CliResult r = panelhost("render " + args + " -o " + path);
  EXPECT_EQ(r.status, 0) << args << ": " << r.err;
  Png png(cairo_image_surface_create_from_png(path.c_str()));
  EXPECT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS) << args;
  return png;
}

uint32_t pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4);
}

// The annunciator and indication lamps are bitmaps only, on whole pixels: at
// --scale 4 every 4 by 4 block is one colour, a blurred legend would blend.
TEST(RenderViews, WholeNumberScalesKeepEveryBitmapPixelSharp) {
  for (const char* gauge : {"ANN", "IND"}) {
    Png png = render(std::string(gauge) + " --scale 4", std::string(gauge) + "_x4.png");
    cairo_surface_t* s = png.get();
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    ASSERT_EQ(w % 4, 0);
    ASSERT_EQ(h % 4, 0);
    int blended = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) blended += pixel(s, x, y) != pixel(s, x / 4 * 4, y / 4 * 4);
    EXPECT_EQ(blended, 0) << gauge;
  }
}

// Yellow, the colour of a rectangle's outline, and cyan, an element's mark.
bool yellow(uint32_t p) { return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) < 60; }
bool cyan(uint32_t p) { return (p >> 16 & 0xFF) < 60 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200; }

TEST(RenderViews, RectanglesAndElementsMarkedWhereTheyLie) {
  LoadedModule module(KV_MODULE_PATH);
  GaugeHeader* oh = module.find_gauge("OH");
  ASSERT_NE(oh, nullptr);
  std::vector<MouseRect*> rects = child_rects(oh);
  ASSERT_FALSE(rects.empty());
  Png plain = render("OH --scale 2", "oh.png");
  Png marked = render("OH --scale 2 --show-rects", "oh_rects.png");
  Png both = render("--show-elements OH --show-rects --scale=2", "oh_both.png");
  // Every child rectangle's left edge, halfway down and below its label, is outlined.
  for (size_t i = 0; i < rects.size(); ++i) {
    const MouseRect& r = *rects[i];
    const int x = r.x * 2, y = r.y * 2 + r.h;
    EXPECT_TRUE(yellow(pixel(marked.get(), x, y))) << "rectangle " << i;
    EXPECT_FALSE(yellow(pixel(plain.get(), x, y)) && yellow(pixel(plain.get(), x, y + 1)))
        << "rectangle " << i;
    EXPECT_EQ(pixel(both.get(), x, y), pixel(marked.get(), x, y)) << "rectangle " << i;
  }
  // Element 1's cross at its position.
  std::vector<std::pair<Element*, int>> order = drawing_order(oh);
  const Element* e = order.at(1).first;
  EXPECT_TRUE(cyan(pixel(both.get(), e->position.x * 2 + 3, e->position.y * 2)));
  EXPECT_FALSE(cyan(pixel(marked.get(), e->position.x * 2 + 3, e->position.y * 2)));
  // The panel draws the marks over each placed gauge as well.
  Png panel = render("--panel " KV_SOURCE_DIR "/share/panel.cfg --show-rects", "panel_rects.png");
  Png panel_plain = render("--panel " KV_SOURCE_DIR "/share/panel.cfg", "panel.png");
  const int pw = cairo_image_surface_get_width(panel.get());
  const int ph = cairo_image_surface_get_height(panel.get());
  int more_yellow = 0;
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      more_yellow += yellow(pixel(panel.get(), x, y)) && !yellow(pixel(panel_plain.get(), x, y));
  EXPECT_GT(more_yellow, 1000);
}

// A real aircraft's panel places other libraries' gauges beside ours: each
// library is named once on the error output, at its first line, and each of
// its gauges is drawn as a placeholder of its size; ours are drawn as ever,
// one named as ours is no gauge of ours.
TEST(RenderViews, OtherLibrariesGaugesDrawnAsPlaceholdersOfTheirSize) {
  const std::string cfg = scratch_path("mixed.cfg");
  std::ofstream(cfg) << "[Window00]\nsize_mm=600,300\nbackground_color=200,0,0\n"
                        "gauge00=KALVER!ASI, 0, 0, 190\n"
                        "gauge01=Other_Radios!COM, 200, 0, 150, 60\n"
                        "gauge02=other_radios!NAV, 200, 80, 150, 60\n"
                        "gauge03=Clocks!ASI, 400, 0\n";
  const std::string png_path = scratch_path("mixed.png");
  CliResult r = panelhost("render --panel " + cfg + " -o " + png_path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "panelhost render: " + cfg + ":5: gauge library \"Other_Radios\" is not loaded (this host "
            "serves KALVER): its 2 gauges are drawn as placeholders\n"
            "panelhost render: " + cfg + ":7: gauge library \"Clocks\" is not loaded (this host "
            "serves KALVER): its 1 gauge is drawn as a placeholder\n");
  Png png(cairo_image_surface_create_from_png(png_path.c_str()));
  ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
  auto red = [](uint32_t p) { return (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) < 40; };
  cairo_surface_t* s = png.get();
  // Inside each placeholder, off its label: not the window's red.
  for (auto [x, y] : {std::pair{205, 5}, {345, 55}, {205, 85}, {405, 5}, {495, 95}})
    EXPECT_FALSE(red(pixel(s, x, y))) << x << "," << y;
  // Just outside them: the window.
  for (auto [x, y] : {std::pair{355, 30}, {205, 70}, {505, 50}, {450, 105}})
    EXPECT_TRUE(red(pixel(s, x, y))) << x << "," << y;
  // Clocks!ASI is a placeholder, not our airspeed dial: the default width,
  // as high as wide, its label in light grey across its middle.
  int light = 0;
  for (int x = 400; x < 500; ++x) light += (pixel(s, x, 50) & 0xFF) > 120 || (pixel(s, x, 53) & 0xFF) > 120;
  EXPECT_GT(light, 5);
}

}  // namespace
