// The artwork against the catalogue: every bitmap id an element of any gauge
// addresses is in the resource pack, in the number its kind needs (an icon's
// frames at consecutive ids, a moving image's or a sprite's window at the next
// id) and at a size that fits its role in the gauge's background.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "resources/pack.h"
#include "tests/unit/support.h"

namespace {

const ResourcePack& pack() {
  static const ResourcePack p = ResourcePack::load(KV_SIM_DIR "/gauges/KALVER.pack");
  return p;
}

const char* kind_name(ElementKind k) {
  switch (k) {
    case static_image: return "static image";
    case needle: return "needle";
    case string: return "string";
    case slider: return "slider";
    case icon: return "icon";
    case moving_image: return "moving image";
    case sprite: return "sprite";
  }
  return "unknown kind";
}

// Checks one gauge; returns one line per fault.
std::vector<std::string> check_gauge(const GaugeHeader& g) {
  std::vector<std::string> faults;
  std::vector<Element*> all = gauge_elements(g);  // the index is the element's number
  if (all.empty()) return {std::string(g.name) + ": no root element"};
  const Bitmap* background = pack().find(all[0]->bitmap);

  for (size_t index = 0; index < all.size(); ++index) {
    Element* e = all[index];
    auto where = [&](int32_t id) {
      std::ostringstream s;
      s << g.name << " element " << index << " (" << kind_name(e->kind) << ") bitmap " << id;
      return s.str();
    };
    auto need = [&](int32_t id) -> const Bitmap* {
      const Bitmap* b = pack().find(id);
      if (!b) faults.push_back(where(id) + ": missing from the resource pack");
      return b;
    };
    // A picture placed at the element's position lies inside the background.
    auto fits = [&](const Bitmap* b, const char* what) {
      if (!b || !background) return;
      int64_t x = e->position.x, y = e->position.y;
      if (x < 0 || y < 0 || x + b->width > background->width ||
          y + b->height > background->height) {
        std::ostringstream s;
        s << where(b->id) << ": " << what << " " << b->width << "x" << b->height << " at ("
          << x << "," << y << ") does not fit the " << background->width << "x"
          << background->height << " background";
        faults.push_back(s.str());
      }
    };

    if (index == 0) {
      if (!need(e->bitmap)) return faults;
      continue;
    }
    switch (e->kind) {
      case string:
        if (e->bitmap != -1) faults.push_back(where(e->bitmap) + ": a string has no bitmap (-1)");
        break;
      case static_image:
        fits(need(e->bitmap), "picture");
        break;
      case needle:
        need(e->bitmap);  // turns about its pivot: any size the dial allows
        break;
      case slider: {
        const Bitmap* b = need(e->bitmap);
        if (b && background && (b->width > background->width || b->height > background->height))
          faults.push_back(where(e->bitmap) + ": pointer larger than the background");
        break;
      }
      case icon: {
        uint32_t frames = as<IconElement>(e).frame_count;
        if (frames == 0) faults.push_back(where(e->bitmap) + ": icon with no frames");
        for (uint32_t f = 0; f < frames; ++f) fits(need(e->bitmap + int32_t(f)), "frame");
        break;
      }
      case moving_image:
        need(e->bitmap);
        fits(need(e->bitmap + 1), "window");
        break;
      case sprite:
        need(e->bitmap);
        fits(need(e->bitmap + 1), "mask");
        break;
    }
  }
  return faults;
}

class ArtworkOfGauge : public testing::TestWithParam<int> {};

TEST_P(ArtworkOfGauge, EveryBitmapItAddressesIsDrawnAndFits) {
  const GaugeHeader* g = Linkage.gauges[GetParam()];
  ASSERT_NE(g, nullptr);
  for (const std::string& fault : check_gauge(*g)) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ArtworkOfGauge, testing::Range(0, gauge_count),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(Linkage.gauges[info.param]->name);
                         });

// A root background is drawn whole: the host leaves pure black undrawn on
// elements with the key-colour flag, so a black pixel there would be a hole.
TEST(Artwork, RootBackgroundsHoldNoKeyColour) {
  for (int i = 0; i < gauge_count; ++i) {
    const GaugeHeader* g = Linkage.gauges[i];
    const Element* root = g->elements[0];
    const Bitmap* b = pack().find(root->bitmap);
    if (!b || !(root->image_flags & 0x1)) continue;
    size_t holes = 0;
    for (size_t at = 0; at + 2 < b->bgr.size(); at += 3)
      holes += b->bgr[at] == 0 && b->bgr[at + 1] == 0 && b->bgr[at + 2] == 0;
    EXPECT_EQ(holes, 0u) << g->name << " background " << b->id << " has " << holes
                         << " key-colour pixels";
  }
}

// The Windows build's copy of the artwork: the windres listing names one BMP
// per id of the pack, and each BMP (24-bit, rows bottom-up, padded to 4 bytes)
// holds the pack's pixels.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}

TEST(Artwork, WindowsResourcesMatchThePack) {
  const std::string art = KV_SIM_DIR "/../art";
  std::ifstream rc(art + "/KALVER.rc");
  ASSERT_TRUE(rc) << art << "/KALVER.rc is missing";
  std::set<std::string> lines;
  for (std::string line; std::getline(rc, line);) lines.insert(line);
  for (const auto& [id, b] : pack().all()) {
    std::string name = "bmp/" + std::to_string(id) + ".bmp";
    EXPECT_TRUE(lines.count(std::to_string(id) + " BITMAP \"" + name + "\"")) << id;
    std::ifstream f(art + "/" + name, std::ios::binary);
    ASSERT_TRUE(f) << name << " is missing";
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GE(d.size(), 54u) << name;
    ASSERT_EQ(d[0], 'B') << name;
    ASSERT_EQ(d[1], 'M') << name;
    uint32_t offset = le32(d, 10);
    ASSERT_EQ(le32(d, 18), b.width) << name;
    ASSERT_EQ(le32(d, 22), b.height) << name;  // positive: bottom-up rows
    ASSERT_EQ(d[28], 24) << name;
    size_t row = (size_t(b.width) * 3 + 3) & ~size_t(3);
    ASSERT_EQ(d.size(), offset + row * b.height) << name;
    size_t differing = 0;
    for (uint32_t y = 0; y < b.height; ++y) {
      const uint8_t* bmp_row = &d[offset + row * (b.height - 1 - y)];
      differing += std::memcmp(bmp_row, b.pixel(0, y), size_t(b.width) * 3) != 0;
    }
    EXPECT_EQ(differing, 0u) << name << ": rows differ from the pack";
  }
}

// The checker itself: a gauge whose icon names frames beyond the pack, and a
// picture placed past the background's edge, are both reported with the gauge,
// the element's index and the id.
GaugeHeader probe_gauge{};
IconElement probe_icon = make_icon(head(icon, 4608, {0, 0}, &probe_gauge, 0x3, nullptr), no_var, 3, nullptr);
Element* const probe_children[] = {&probe_icon.head, nullptr};
StaticImageElement probe_root = make_static(4608, {0, 0}, &probe_gauge, 0x1, nullptr, probe_children);
Element* const probe_elements[] = {&probe_root.head, nullptr};

TEST(Artwork, CheckerNamesGaugeElementAndId) {
  // 4608 is the overhead panel; 4609 and 4610 are no frames of anything.
  probe_gauge.name = "PROBE";
  probe_gauge.elements = probe_elements;
  probe_icon.head.position = {0, 0};
  std::vector<std::string> faults = check_gauge(probe_gauge);
  ASSERT_FALSE(faults.empty());
  bool named_frame = false;
  for (const std::string& f : faults)
    named_frame |= f.find("PROBE element 1 (icon) bitmap 4609: missing") != std::string::npos;
  EXPECT_TRUE(named_frame) << faults.front();

  probe_icon.head.position = {10, 0};  // the 600-wide panel placed 10 pixels in
  faults = check_gauge(probe_gauge);
  bool named_fit = false;
  for (const std::string& f : faults)
    named_fit |= f.find("PROBE element 1 (icon) bitmap 4608: frame 600x301 at (10,0) does not fit") !=
                 std::string::npos;
  EXPECT_TRUE(named_fit) << faults.front();
}

}  // namespace
