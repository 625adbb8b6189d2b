// The renderer's reading of each element kind, checked on pixels of small
// gauges built here, and the panel configuration's errors and layout.
#include <gtest/gtest.h>

#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "frame/element_model.h"
#include "host/error.h"
#include "host/module.h"
#include "host/panel_cfg.h"
#include "host/panel_render.h"
#include "host/render.h"
#include "host/render_step.h"

namespace {

struct Rgb8 {
  uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};
constexpr Rgb8 black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255},
    white{255, 255, 255}, grey{128, 128, 128};

std::ostream& operator<<(std::ostream& o, const Rgb8& c) {
  return o << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

Bitmap solid(int32_t id, uint32_t w, uint32_t h, Rgb8 c) {
  Bitmap b;
  b.id = id;
  b.width = w;
  b.height = h;
  b.bgr.resize(size_t(w) * h * 3);
  for (size_t i = 0; i < b.bgr.size(); i += 3) {
    b.bgr[i] = c.b;
    b.bgr[i + 1] = c.g;
    b.bgr[i + 2] = c.r;
  }
  return b;
}

void paint(Bitmap& b, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, Rgb8 c) {
  for (uint32_t y = y0; y < y1; ++y)
    for (uint32_t x = x0; x < x1; ++x) {
      uint8_t* p = b.pixel(x, y);
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
}

// A pixel of a rendered image, composited over magenta so that undrawn
// (transparent) pixels are told apart from drawn black.
constexpr Rgb8 undrawn{255, 0, 255};
Rgb8 at(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4);
  uint32_t a = p >> 24;
  auto ch = [&](int shift, uint8_t under) {
    return uint8_t(((p >> shift) & 0xFF) + (255 - a) * under / 255);
  };
  if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24) a = 255;
  return {ch(16, undrawn.r), ch(8, undrawn.g), ch(0, undrawn.b)};
}
bool reddish(Rgb8 c) { return c.r > 160 && c.g < 100 && c.b < 100; }

// One gauge of the test: a 100 by 100 green background at id 1 and the
// elements a test gives, drawn as its children.
struct TestGauge {
  ResourcePack pack;
  StaticImageElement background = make_static(1, {0, 0}, nullptr, 0x0, nullptr);
  std::vector<Element*> children;
  Element* roots[2] = {&background.head, nullptr};
  GaugeHeader header{};
  InstalledGauge installed;
  GaugeRenderState state;
  std::unique_ptr<Renderer> renderer;
  uint64_t frame = 0;

  TestGauge() {
    pack.add(solid(1, 100, 100, green));
    header.name = "TEST";
    header.elements = roots;
  }
  void add(Element& e) { children.push_back(&e); }
  // Builds the views; values are set on them by the test.
  void install() {
    children.push_back(nullptr);
    background.head.children = children.data();
    installed.header = &header;
    for (auto [e, depth] : drawing_order(&header)) {
      ElementView v;
      v.element = e;
      v.depth = depth;
      v.asked = true;
      installed.views.push_back(v);
    }
    renderer = std::make_unique<Renderer>(pack);
  }
  ElementView& view(int i) { return installed.views.at(i); }
  Surface draw(double scale = 1.0) { return render_gauge(*renderer, installed, state, ++frame, scale); }
};

// A needle and its tables: the dial point straight up, right and down of
// the needle at (50,50).
NonlinearityEntry up_right_down[] = {{{50, 10}, 0, 0}, {{90, 50}, 100, 0}, {{50, 90}, 200, 0}};
NonlinearityEntry down_right_up[] = {{{50, 90}, 200, 0}, {{90, 50}, 100, 0}, {{50, 10}, 0, 0}};
// A clock hand: 0 up, 6 down, 12 up again, the way round the dial clockwise.
NonlinearityEntry clock_table[] = {{{50, 10}, 0, 0}, {{50, 90}, 6, 0}, {{50, 10}, 12, 0}};

NeedleElement needle_with(NonlinearityEntry* table, uint32_t count, uint32_t max_turn = 0) {
  return make_needle(head(needle, 2, {50, 50}, nullptr, 0x0, nullptr, nullptr, {0, 2}), no_var,
                     table, count, max_turn, nullptr);
}

TEST(NeedleAngle, FromItsTableInEitherOrder) {
  struct Row {
    double value, degrees;
  };
  const Row rows[] = {
      {50, -45},    // between points
      {100, 0},     // on a point
      {150, 45},    {0, -90}, {200, 90},
      {-20, -90},   // below the first point: held there
      {1e9, 90},    // beyond the last
  };
  for (NonlinearityEntry* table : {up_right_down, down_right_up}) {
    NeedleElement n = needle_with(table, 3);
    NeedleDial dial = needle_dial(n);
    for (const Row& r : rows)
      EXPECT_NEAR(needle_angle(dial, r.value), r.degrees, 1e-9)
          << "value " << r.value << (table == down_right_up ? " (descending table)" : "");
  }
}

TEST(NeedleAngle, HalfTurnStepsGoClockwiseAndWithoutTableTheValueIsDegrees) {
  NeedleElement clock = needle_with(clock_table, 3);
  NeedleDial dial = needle_dial(clock);
  EXPECT_NEAR(needle_angle(dial, 3), 0, 1e-9);     // three o'clock: right
  EXPECT_NEAR(needle_angle(dial, 9), 180, 1e-9);   // nine o'clock: left
  EXPECT_NEAR(needle_angle(dial, 12), 270, 1e-9);  // back at the top, the long way round

  NeedleElement plain = needle_with(nullptr, 0);
  EXPECT_NEAR(needle_angle(needle_dial(plain), 123.5), 123.5, 1e-12);
}

// A 30 by 4 red needle whose pivot (0,2) is its left end, at the middle of
// the dial.
struct NeedleGauge : TestGauge {
  NeedleElement n;
  explicit NeedleGauge(NeedleElement e) : n(e) {
    pack.add(solid(2, 30, 4, red));
    add(n.head);
    install();
  }
};

TEST(NeedleDrawing, TurnsClockwiseAboutItsPivot) {
  struct Row {
    NonlinearityEntry* table;
    uint32_t count;
    double value;
    int tip_x, tip_y;  // a point on the needle 20 pixels from the pivot
  };
  const Row rows[] = {
      {nullptr, 0, 0, 70, 50},   {nullptr, 0, 90, 50, 70},  // 90 degrees: pointing down
      {nullptr, 0, -90, 50, 30}, {up_right_down, 3, 0, 50, 30},
      {up_right_down, 3, 200, 50, 70},
  };
  for (const Row& r : rows) {
    NeedleGauge g(needle_with(r.table, r.count));
    g.view(1).values[0] = r.value;
    Surface image = g.draw();
    EXPECT_TRUE(reddish(at(image.get(), r.tip_x, r.tip_y))) << "value " << r.value;
    // The opposite side of the pivot stays dial.
    EXPECT_EQ(at(image.get(), 100 - r.tip_x, 100 - r.tip_y), green) << "value " << r.value;
  }
}

TEST(NeedleDrawing, LargestTurnLimitsEachFrameFromTheAngleLastDrawn) {
  NeedleGauge g(needle_with(nullptr, 0, 6));
  auto drawn_after = [&](double value, uint64_t frames) {
    g.view(1).values[0] = value;
    g.frame += frames - 1;
    g.draw();
    return *g.state.slots[1].angle;
  };
  EXPECT_DOUBLE_EQ(drawn_after(40, 1), 40);    // the first drawing has nothing to turn from
  EXPECT_DOUBLE_EQ(drawn_after(90, 1), 46);    // 6 degrees per frame
  EXPECT_DOUBLE_EQ(drawn_after(90, 3), 64);    // three frames since the last drawing
  EXPECT_DOUBLE_EQ(drawn_after(66, 1), 66);    // within the limit: straight there
  EXPECT_DOUBLE_EQ(drawn_after(-10, 4), 42);   // back the other way
  EXPECT_DOUBLE_EQ(drawn_after(0, 1), 36);
  EXPECT_DOUBLE_EQ(drawn_after(350, 1), 30);   // 350 is 10 degrees left of 0: the short way
  EXPECT_DOUBLE_EQ(drawn_after(330, 20), 330);  // there, the same way round

  // The same frame drawn again moves nothing.
  g.view(1).values[0] = 100;
  g.draw();
  double before = *g.state.slots[1].angle;
  g.frame -= 1;
  g.draw();
  EXPECT_DOUBLE_EQ(*g.state.slots[1].angle, before);
}

TEST(NeedleDrawing, TableNeedleTurnsAlongItsDialAndZeroMeansNoLimit) {
  // From -90 (value 0) to 90 (value 200) a table needle turns through 0, the
  // way its dial runs, never the other way round.
  NeedleGauge limited(needle_with(up_right_down, 3, 6));
  limited.view(1).values[0] = 0;
  limited.draw();
  limited.view(1).values[0] = 200;
  limited.draw();
  EXPECT_DOUBLE_EQ(*limited.state.slots[1].angle, -84);

  NeedleGauge free(needle_with(up_right_down, 3, 0));
  free.view(1).values[0] = 0;
  free.draw();
  free.view(1).values[0] = 200;
  free.draw();
  EXPECT_DOUBLE_EQ(*free.state.slots[1].angle, 90);
}

TEST(NeedleDrawing, NonFiniteValueKeepsTheNeedleWhereItWas) {
  NeedleGauge g(needle_with(nullptr, 0, 0));
  g.view(1).values[0] = 90;
  g.draw();
  for (double bad : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
    g.view(1).values[0] = bad;
    Surface image = g.draw();
    EXPECT_DOUBLE_EQ(*g.state.slots[1].angle, 90);
    EXPECT_TRUE(reddish(at(image.get(), 50, 70)));
    EXPECT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  }
}

// A string box 60 by 20 at (10,40) on the green dial.
StringElement string_with(uint32_t image_flags, uint32_t text, uint32_t background, const char* font) {
  return make_string(head(string, -1, {10, 40}, nullptr, image_flags, nullptr), no_var, no_var,
                     no_var, TextStyle{60, 20, text, background, 0, font, 16}, nullptr);
}

struct Ink {
  int left = 1000, right = -1, top = 1000, bottom = -1;
  bool any() const { return right >= 0; }
};
Ink red_ink(cairo_surface_t* s) {
  Ink ink;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (reddish(at(s, x, y))) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST(StringDrawing, CentredOnOneLineInItsColoursAndCutAtItsBox) {
  for (const char* font : {"Courier New", "Arial", "Quartz", "quartz"}) {
    TestGauge g;
    // Text red and background blue, as 0x00BBGGRR.
    StringElement s = string_with(0x4002, 0x000000FF, 0x00FF0000, font);
    g.add(s.head);
    g.install();
    g.view(1).text = "88";
    Surface image = g.draw();
    EXPECT_EQ(at(image.get(), 11, 41), blue) << font;    // the box's background
    EXPECT_EQ(at(image.get(), 9, 41), green) << font;    // just outside it
    Ink ink = red_ink(image.get());
    ASSERT_TRUE(ink.any()) << font;
    EXPECT_NEAR(ink.left - 10, 69 - ink.right, 2) << font;  // centred across
    EXPECT_GE(ink.top, 40) << font;
    EXPECT_LE(ink.bottom, 59) << font;
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50, 4) << font;  // and down

    g.view(1).text = "8888888888888888";  // far wider than the box
    image = g.draw();
    Ink wide = red_ink(image.get());
    EXPECT_GE(wide.left, 10) << font;  // nothing outside the box
    EXPECT_LE(wide.right, 69) << font;
    EXPECT_LE(wide.left, 15) << font;  // but text right up to its edges
    EXPECT_GE(wide.right, 64) << font;
  }
}

TEST(StringDrawing, CharacterCountSetsTheWidthOfTheCharacters) {
  // A readout of as many digits as the character count fills its box across
  // in every face; half as many fill half of it, in the middle.
  for (const char* font : {"Courier New", "Arial", "Quartz"}) {
    struct Row {
      uint32_t count;
      const char* text;
      int min_width, max_width;
    };
    const Row rows[] = {{4, "8888", 48, 60}, {8, "8888", 22, 31}, {2, "88", 48, 60}};
    for (const Row& r : rows) {
      TestGauge g;
      StringElement s = string_with(0x4002, 0x000000FF, 0x00FF0000, font);
      s.char_count = r.count;
      g.add(s.head);
      g.install();
      g.view(1).text = r.text;
      Ink ink = red_ink(g.draw().get());
      int width = ink.right - ink.left + 1;
      EXPECT_GE(width, r.min_width) << font << " " << r.count;
      EXPECT_LE(width, r.max_width) << font << " " << r.count;
    }
  }
}

TEST(StringDrawing, KeyColouredBackgroundOfATransparentStringIsLeftUndrawn) {
  struct Row {
    uint32_t flags, background;
    Rgb8 seen;
  };
  const Row rows[] = {
      {0x7, 0x000000, green},      // transparent, key-coloured background
      {0x6, 0x000000, black},      // not transparent: a black box
      {0x7, 0x010000, {0, 0, 1}},  // transparent, but not the key colour
  };
  for (const Row& r : rows) {
    TestGauge g;
    StringElement s = string_with(r.flags, 0x000000FF, r.background, "Courier New");
    g.add(s.head);
    g.install();
    g.view(1).text = "1";
    Surface image = g.draw();
    EXPECT_EQ(at(image.get(), 12, 42), r.seen) << std::hex << r.flags << " " << r.background;
  }
}

TEST(StringDrawing, BytesBeyondAsciiAreDrawnAndSpoilNothingAfter) {
  // The buffer holds single-byte characters, not UTF-8: a byte like 0xB0
  // (the degree sign) must neither stop the string nor the elements after it.
  TestGauge g;
  StringElement s = string_with(0x4002, 0x000000FF, 0x00FF0000, "Arial");
  g.pack.add(solid(10, 10, 10, white));
  StaticImageElement after = make_static(10, {80, 80}, nullptr, 0x0, nullptr);
  g.add(s.head);
  g.add(after.head);
  g.install();
  g.view(1).text = "1\xB0\xFF\x80\n";
  Surface image = g.draw();
  EXPECT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_TRUE(red_ink(image.get()).any());
  EXPECT_EQ(at(image.get(), 85, 85), white);
}

TEST(IconDrawing, FrameChoiceAndHidden) {
  struct Row {
    double answer;
    bool asked;
    Rgb8 seen;
  };
  const Row rows[] = {
      {0, true, red},   {1, true, white},  {2, true, blue},
      {7, true, blue},  // past the last frame: the last
      {-1, true, green}, {4294967295.0, true, green},  // no frame: the dial shows
      {1, false, green},                                // hidden: not drawn
  };
  for (const Row& r : rows) {
    TestGauge g;
    g.pack.add(solid(10, 20, 20, red));
    g.pack.add(solid(11, 20, 20, white));
    g.pack.add(solid(12, 20, 20, blue));
    IconElement icon = make_icon(head(::icon, 10, {30, 30}, nullptr, 0x7, nullptr), no_var, 3, nullptr);
    g.add(icon.head);
    g.install();
    g.view(1).asked = r.asked;
    g.view(1).frame = icon_frame(r.answer, 3);
    Surface image = g.draw();
    EXPECT_EQ(at(image.get(), 40, 40), r.seen) << r.answer << (r.asked ? "" : " hidden");
  }
}

TEST(KeyColour, PureBlackLeftUndrawnOnlyWhereTheFlagsSayTransparent) {
  for (uint32_t flags : {0x0u, 0x1u, 0x4003u}) {
    TestGauge g;
    Bitmap b = solid(20, 20, 20, black);
    paint(b, 10, 0, 20, 20, {1, 1, 1});  // right half near-black, always drawn
    g.pack.add(b);
    StaticImageElement s = make_static(20, {40, 40}, nullptr, flags, nullptr);
    g.add(s.head);
    g.install();
    Surface image = g.draw();
    EXPECT_EQ(at(image.get(), 45, 50), (flags & 1) ? green : black) << flags;
    EXPECT_EQ(at(image.get(), 55, 50), (Rgb8{1, 1, 1})) << flags;
  }
}

TEST(SliderDrawing, ShiftIsValueTimesScale) {
  TestGauge g;
  g.pack.add(solid(30, 4, 4, red));
  SliderElement s = make_slider(head(slider, 30, {20, 20}, nullptr, 0x3, nullptr), no_var, 2.0,
                                no_var, -0.5, nullptr, nullptr);
  g.add(s.head);
  g.install();
  g.view(1).values[0] = 10;  // 20 pixels right
  g.view(1).values[1] = 8;   // 4 pixels up
  Surface image = g.draw();
  EXPECT_EQ(at(image.get(), 41, 17), red);
  EXPECT_EQ(at(image.get(), 21, 21), green);
}

// A 10 by 100 strip, red at the top, blue at the bottom, grey between, seen
// through a 10 by 10 window at (20,20) whose top-left pixel is painted white.
TEST(MovingImageDrawing, MinimumShowsTheTopAndMaximumTheBottom) {
  struct Row {
    double value;
    Rgb8 seen;
  };
  const Row rows[] = {{0, red}, {10, blue}, {5, grey}, {-3, red}, {25, blue}};
  for (const Row& r : rows) {
    TestGauge g;
    Bitmap strip = solid(40, 10, 100, grey);
    paint(strip, 0, 0, 10, 10, red);
    paint(strip, 0, 90, 10, 100, blue);
    g.pack.add(strip);
    Bitmap window = solid(41, 10, 10, black);
    paint(window, 0, 0, 1, 1, white);
    g.pack.add(window);
    MovingImageElement m = make_moving(head(moving_image, 40, {20, 20}, nullptr, 0x4003, nullptr),
                                       no_var, 0, 0, no_var, 0, 10, nullptr, nullptr);
    g.add(m.head);
    g.install();
    g.view(1).values[1] = r.value;
    Surface image = g.draw();
    EXPECT_EQ(at(image.get(), 25, 25), r.seen) << r.value;
    EXPECT_EQ(at(image.get(), 20, 20), white) << r.value;  // the window's own picture
    EXPECT_EQ(at(image.get(), 25, 31), green) << r.value;  // nothing below the window
  }
}

// A 40 by 40 white texture with a red mark above its middle, turned about the
// texture centre (50,50) seen through an open 100 by 100 mask.
TEST(SpriteDrawing, TurnsCounterClockwiseAboutTheTextureCentreAfterItsShift) {
  struct Row {
    double x, y, rotation;
    int mark_x, mark_y;
  };
  const Row rows[] = {
      {0, 0, 0, 50, 35},    // unturned: the mark above the centre
      {0, 0, 90, 35, 50},   // 90: counter-clockwise, the mark to the left
      {0, 0, -90, 65, 50},
      {0, 6, 0, 50, 41},    // y shifts down
      {0, 6, 90, 41, 50},   // along the texture's own axis once turned
      {5, 0, 0, 55, 35},
  };
  for (const Row& r : rows) {
    TestGauge g;
    Bitmap texture = solid(50, 40, 40, white);
    paint(texture, 18, 2, 23, 8, red);
    g.pack.add(texture);
    g.pack.add(solid(51, 100, 100, black));
    SpriteElement s = make_sprite(head(sprite, 50, {0, 0}, nullptr, 0x4003, nullptr, nullptr, {50, 50}),
                                  no_var, 1.0, no_var, 1.0, no_var, 1.0, nullptr, nullptr, nullptr);
    g.add(s.head);
    g.install();
    g.view(1).values[0] = r.x;
    g.view(1).values[1] = r.y;
    g.view(1).values[2] = r.rotation;
    Surface image = g.draw();
    EXPECT_TRUE(reddish(at(image.get(), r.mark_x, r.mark_y)))
        << r.x << "," << r.y << " turned " << r.rotation << ": " << at(image.get(), r.mark_x, r.mark_y);
    EXPECT_EQ(at(image.get(), 50, 50), white);
    EXPECT_EQ(at(image.get(), 5, 5), green);  // outside the texture
  }
}

TEST(SpriteDrawing, ClippedByItsMaskWhosePictureLiesOver) {
  TestGauge g;
  g.pack.add(solid(50, 100, 100, red));
  Bitmap mask = solid(51, 40, 40, white);
  paint(mask, 10, 10, 30, 30, black);  // the opening
  g.pack.add(mask);
  SpriteElement s = make_sprite(head(sprite, 50, {30, 30}, nullptr, 0x7, nullptr, nullptr, {20, 20}),
                                no_var, 1.0, no_var, 1.0, no_var, 1.0, nullptr, nullptr, nullptr);
  g.add(s.head);
  g.install();
  Surface image = g.draw();
  EXPECT_EQ(at(image.get(), 50, 50), red);    // through the opening
  EXPECT_EQ(at(image.get(), 32, 32), white);  // the mask's own picture
  EXPECT_EQ(at(image.get(), 75, 75), green);  // outside the mask the texture is cut
}

// A needle and a sprite keep the turned picture they painted: drawn again
// unchanged it must be the same picture, and after a turn or a shift the
// picture a gauge drawn afresh at the new values shows.
TEST(TurnedPictureKept, SameWhenUnchangedAndRedrawnWhenTurnedOrShifted) {
  struct Gauge : TestGauge {
    NeedleElement n = needle_with(nullptr, 0);
    SpriteElement s = make_sprite(head(sprite, 50, {0, 0}, nullptr, 0x4003, nullptr, nullptr, {50, 50}),
                                  no_var, 1.0, no_var, 1.0, no_var, 1.0, nullptr, nullptr, nullptr);
    Gauge() {
      Bitmap texture = solid(50, 40, 40, white);
      paint(texture, 18, 2, 23, 8, red);
      pack.add(texture);
      pack.add(solid(51, 100, 100, black));
      pack.add(solid(2, 30, 4, blue));
      add(s.head);
      add(n.head);
      install();
    }
    // Needle angle; sprite x, y, rotation.
    void set(const std::array<double, 4>& v) {
      view(2).values[0] = v[0];
      std::copy(v.begin() + 1, v.end(), view(1).values);
    }
  };
  struct Row {
    std::array<double, 4> first, then;
  };
  const Row rows[] = {
      {{33.3, 0, 0, 12.5}, {33.3, 0, 0, 12.5}},  // unchanged: from the kept pictures
      {{33.3, 0, 0, 12.5}, {33.4, 0, 0, 12.5}},  // the needle turned a tenth of a degree
      {{33.3, 0, 0, 12.5}, {33.3, 0, 0, 12.6}},  // the sprite turned
      {{33.3, 0, 0, 12.5}, {33.3, 0, 0.25, 12.5}},  // the sprite shifted a quarter pixel
      {{200, 3, -2, 90}, {200, 3, -2, 90}},
  };
  for (double scale : {1.0, 1.5})
    for (const Row& r : rows) {
      Gauge running;
      running.set(r.first);
      running.draw(scale);
      running.draw(scale);  // painted a second time unchanged: the pictures are kept
      running.set(r.then);
      Surface now = running.draw(scale);
      Gauge fresh;
      fresh.set(r.then);
      Surface want = fresh.draw(scale);
      for (int y = 0; y < cairo_image_surface_get_height(want.get()); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(want.get()); ++x)
          ASSERT_EQ(at(now.get(), x, y), at(want.get(), x, y))
              << "scale " << scale << ", then " << r.then[0] << " " << r.then[1] << " " << r.then[2]
              << " " << r.then[3] << ": pixel " << x << "," << y;
    }
}

TEST(GaugeDrawing, ScaleEnlargesTheWholeGauge) {
  TestGauge g;
  g.pack.add(solid(10, 10, 10, red));
  StaticImageElement s = make_static(10, {20, 30}, nullptr, 0x0, nullptr);
  g.add(s.head);
  g.install();
  Surface image = g.draw(2.0);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 200);
  EXPECT_EQ(at(image.get(), 40, 60), red);
  EXPECT_EQ(at(image.get(), 59, 79), red);
  EXPECT_EQ(at(image.get(), 60, 80), green);
}

TEST(GaugeDrawing, APictureTheDrawingLibraryCannotMakeIsAnError) {
  // 4200 pixels wide at scale 8 is beyond the largest image cairo makes.
  TestGauge g;
  g.pack.add(solid(1, 4200, 10, green));
  g.install();
  EXPECT_THROW(g.draw(8.0), HostError);
  EXPECT_EQ(cairo_image_surface_get_width(g.draw(1.0).get()), 4200);
}

// panel.cfg

PanelGaugeFacts facts_of(uint32_t mm, int w, int h) {
  PanelGaugeFacts f;
  f.default_size_mm = mm;
  f.background_w = w;
  f.background_h = h;
  return f;
}
std::optional<PanelGaugeFacts> two_gauges(const std::string& name) {
  if (name == "OH") return facts_of(599, 600, 301);
  if (name == "ASI") return facts_of(189, 190, 190);
  return std::nullopt;
}

std::string error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const HostError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(PanelCfg, BadLineRefusedWithItsLineNumber) {
  struct Row {
    const char* text;
    const char* message;
  };
  const Row rows[] = {
      {"[Window00]\nsize_mm=100\n", "p.cfg:2: expected size_mm=WIDTH,HEIGHT"},
      {"[Window00]\nsize_mm=100,50\n// fine\ngauge00=KALVER!OH, x, 0\n",
       "p.cfg:4: expected the gauge's x"},
      {"[Window00]\ngauge00=KALVER!OH, 0, 0, 0\n", "p.cfg:2: expected the gauge's width"},
      {"[Window00]\ngauge00=KALVER!OH, 0, 0, 1, 2, 3\n", "p.cfg:2: expected LIBRARY!GAUGE"},
      {"[Window00]\ngauge00=OH, 0, 0\n", "p.cfg:2: expected a gauge as LIBRARY!GAUGE"},
      {"\n\n[Window00]\nposition=9\n", "p.cfg:4: expected a position (0 to 8)"},
      {"[Window00]\nvisible=yes\n", "p.cfg:2: expected visible 0 or 1"},
      {"[Window00]\nbackground_color=1,2\n", "p.cfg:2: expected background_color="},
      {"[Window00]\nbackground_color=1,2,256\n", "p.cfg:2: expected a colour channel"},
      {"[Window00\n", "p.cfg:1: expected a section as [NAME]"},
      {"[Window00]\njust words\n", "p.cfg:2: expected KEY=VALUE"},
      {"size_mm=1,1\n", "p.cfg:1: \"size_mm\" lies outside any section"},
      {"[Window Titles]\ntitle=Main\n", "p.cfg:2: expected windowNN=TITLE"},
      {"[Window01]\n[Window01]\n", "p.cfg:2: [Window01] appears twice (first on line 1)"},
      {"[Window99999999999999]\n", "p.cfg:1: expected a window number from 0 to 2147483647, got "
                                   "\"Window99999999999999\""},
      {"[Window00]\ngauge99999999999999=KALVER!OH, 0, 0\n",
       "p.cfg:2: expected a gauge number from 0 to 2147483647, got \"gauge99999999999999\""},
  };
  for (const Row& r : rows) {
    std::string e = error_of([&] { parse_panel_cfg(r.text, "p.cfg"); });
    EXPECT_EQ(e.rfind(r.message, 0), 0u) << r.text << "\n  gave: " << e;
  }
}

TEST(PanelCfg, UnknownGaugeIsNamed) {
  PanelConfig cfg = parse_panel_cfg(
      "[Window00]\nsize_mm=800,600\ngauge00=KALVER!OH, 0,0\ngauge01=KALVER!OHX, 0,310\n", "p.cfg");
  EXPECT_EQ(error_of([&] { layout_panel(cfg, two_gauges, 1.0); }),
            "p.cfg:4: unknown gauge \"OHX\" (the module has no gauge of that name)");
}

TEST(PanelCfg, GaugesSizedAsAskedAndWindowsLaidOutByPosition) {
  PanelConfig cfg = parse_panel_cfg(
      "// a comment\n"
      "[Window Titles]\nwindow00=Main\nwindow01=Top\n"
      "[Views]\nanything goes here\n"
      "[Window00]\nsize_mm=1000,400\nposition=7\nident=MAIN_PANEL\nbackground_color=10,20,30\n"
      "gauge00=KALVER!OH, 10,20\n"           // default size 599, background's aspect
      "gauge01=KALVER!ASI, 700,0,95\n"       // width asked, aspect kept
      "gauge02=kalver!ASI, 800,0,100,50\n"   // both asked
      "[Window01]\nsize_mm=500,100\nposition=1\nvisible=0\n"
      "gauge00=KALVER!OH, 0,0,600,301\n",
      "p.cfg");
  ASSERT_EQ(cfg.windows.size(), 2u);
  EXPECT_EQ(cfg.windows[0].title, "Main");
  EXPECT_EQ(cfg.windows[0].background_rgb, 0x0A141Eu);
  EXPECT_FALSE(cfg.windows[1].visible);

  PanelLayout l = layout_panel(cfg, two_gauges, 2.0);
  EXPECT_EQ(l.width, 2000);
  EXPECT_EQ(l.height, 1000);
  const PlacedWindow& top = l.windows[1];
  const PlacedWindow& main = l.windows[0];
  EXPECT_EQ(top.x, 500);  // centred over the main panel
  EXPECT_EQ(top.y, 0);
  EXPECT_EQ(main.x, 0);
  EXPECT_EQ(main.y, 200);
  struct Row {
    const PlacedGauge& g;
    double x, y, w, h;
  };
  const Row rows[] = {
      {main.gauges[0], 20, 240, 1198, 1198 * 301.0 / 600},
      {main.gauges[1], 1400, 200, 190, 190},
      {main.gauges[2], 1600, 200, 200, 100},
      {top.gauges[0], 500, 0, 1200, 602},
  };
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(r.g.x, r.x) << r.g.entry->line;
    EXPECT_DOUBLE_EQ(r.g.y, r.y) << r.g.entry->line;
    EXPECT_DOUBLE_EQ(r.g.w, r.w) << r.g.entry->line;
    EXPECT_DOUBLE_EQ(r.g.h, r.h) << r.g.entry->line;
  }
}

// The bitmaps of the module the tests draw.
ResourcePack module_pack() { return load_pack(pack_beside(KV_MODULE_PATH)); }

TEST(PanelCfg, BundledPanelPlacesEveryGaugeOnce) {
  PanelConfig cfg = load_panel_cfg(KV_SOURCE_DIR "/share/panel.cfg");
  LoadedModule module(KV_MODULE_PATH);
  std::multiset<std::string> placed;
  for (const PanelWindow& w : cfg.windows)
    for (const PanelGaugeEntry& g : w.gauges) {
      EXPECT_NE(module.find_gauge(g.name), nullptr) << g.name;
      placed.insert(g.name);
    }
  EXPECT_EQ(placed.size(), size_t(gauge_count));
  for (int i = 0; i < gauge_count; ++i)
    EXPECT_EQ(placed.count(module.linkage().gauges[i]->name), 1u) << module.linkage().gauges[i]->name;
}

// The module with its bitmaps, and panels of it with their gauges installed.
struct PanelDrawing : ::testing::Test {
  ResourcePack pack = module_pack();
  Host host{KV_MODULE_PATH};
  PanelConfig placed(const std::string& text) {
    PanelConfig cfg = parse_panel_cfg(text, "p.cfg");
    install_placed(host, cfg);
    return cfg;
  }
};

std::vector<unsigned char> pixels(cairo_surface_t* s) {
  const unsigned char* d = cairo_image_surface_get_data(s);
  return {d, d + size_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s)};
}

TEST_F(PanelDrawing, AFrameDrawnAgainIsTheSameFrame) {
  // From the second frame on only the gauges' rectangles are drawn again:
  // whatever lay under them must come back first, or the edges of scaled
  // elements would pile up over the last frame's picture. The overhead
  // panel's background is made all key colour here, so the window shows
  // under its lamps and switches.
  const Bitmap* oh = pack.find(4608);
  ASSERT_NE(oh, nullptr);
  pack.add(solid(4608, oh->width, oh->height, black));
  for (const char* cfg : {"[Window00]\nsize_mm=1000,500\ngauge00=KALVER!OH, 10,10,900\n",
                          "[Window00]\nsize_mm=2000,1000\ngauge00=KALVER!OH, 10,10\n"}) {
    PanelRenderer panel(host, pack, placed(cfg), 1.0);
    host.frame();
    panel.draw();
    std::vector<unsigned char> first = pixels(panel.image());
    panel.draw();
    EXPECT_TRUE(first == pixels(panel.image())) << cfg;
  }
}

TEST_F(PanelDrawing, AfterAChangeThePictureIsAsIfDrawnAfresh) {
  // Gauges whose picture would not change keep their pixels from the last
  // frame; one drawn again must still be covered by those drawn after it
  // (the airspeed dial here lies over a corner of the overhead panel).
  PanelConfig cfg = placed(
      "[Window00]\nsize_mm=1100,400\n"
      "gauge00=KALVER!OH, 0,0,600\ngauge01=KALVER!GS, 0,310,832\ngauge02=KALVER!ASI, 500,200,190\n");
  PanelRenderer running(host, pack, cfg, 1.0);
  host.variables().set(0x3d, 120);
  host.frame();
  running.draw();
  host.click("OH", 7);  // the INVERTER selector to OFF: a lamp lights, a frame changes
  host.frame();
  running.draw();
  PanelRenderer fresh(host, pack, cfg, 1.0);
  fresh.draw();
  EXPECT_TRUE(pixels(running.image()) == pixels(fresh.image()));
}

TEST_F(PanelDrawing, DrawsOnlyWhatTheCallerInstalled) {
  PanelConfig cfg = parse_panel_cfg(
      "[Window00]\nsize_mm=800,400\ngauge00=KALVER!ASI, 0,0\ngauge01=KALVER!OH, 200,0\n", "p.cfg");
  EXPECT_EQ(error_of([&] { PanelRenderer panel(host, pack, cfg, 1.0); }),
            "gauge \"ASI\" is not installed (install it before drawing the panel)");
  EXPECT_TRUE(host.gauges().empty());
  host.install("OH");
  install_placed(host, cfg);  // the rest, in the order placed
  ASSERT_EQ(host.gauges().size(), 2u);
  EXPECT_STREQ(host.gauges()[1].header->name, "ASI");
  PanelRenderer panel(host, pack, cfg, 1.0);
  host.frame();
  panel.draw();
  EXPECT_EQ(cairo_image_surface_get_width(panel.image()), 800);
}

TEST_F(PanelDrawing, MemoryFollowsWhatIsShown) {
  // A gauge drawn far larger than its window shows costs the pixels shown,
  // not its whole box; one wholly outside its window costs nothing and is
  // named.
  // The renderer names its placements by pointer: the configuration outlives it.
  const PanelConfig cfg =
      placed("[Window00]\nsize_mm=200,200\ngauge00=KALVER!ASI, -3000,-3000,6000\n"
             "gauge01=KALVER!OH, 5000,5000,8000\n");
  PanelRenderer panel(host, pack, cfg, 1.0);
  host.frame();
  panel.draw();
  EXPECT_LT(panel.renderer().bitmaps().bytes(), size_t(16) << 20);
  ASSERT_EQ(panel.outside().size(), 1u);
  EXPECT_EQ(panel.outside()[0]->name, "OH");
  // The middle of the airspeed dial, drawn: not the window's background.
  EXPECT_NE(at(panel.image(), 100, 100), black);
}

TEST_F(PanelDrawing, GaugeDrawnFarBeyondItsBitmapsIsRefused) {
  // A background 1 pixel wide sizes the gauge 33 times as high as wide: every
  // element would be drawn 189 times its size.
  int32_t root = host.module().find_gauge("ASI")->elements[0]->bitmap;
  pack.add(solid(root, 1, 33, grey));
  PanelConfig cfg = placed("[Window00]\nsize_mm=400,400\ngauge00=KALVER!ASI, 0,0\n");
  EXPECT_EQ(error_of([&] { PanelRenderer panel(host, pack, cfg, 1.0); }),
            "p.cfg:3: gauge ASI would be drawn 189 times the size of its bitmaps (its background is "
            "1 by 33 pixels), more than 64");
}

TEST(PanelCfg, WindowFileIsA24BitBmpBesideThePanelAndBadOnesAreNamedWithTheirLine) {
  const std::string dir = scratch_dir();
  Bitmap back = solid(0, 40, 20, blue);
  paint(back, 0, 0, 40, 1, red);  // the top row: rows are stored bottom-up in the file
  write_bmp(back, dir + "/back.bmp");
  std::ofstream(dir + "/p.cfg") << "[Window00]\nposition=0\nfile=back.bmp\n";
  PanelConfig cfg = load_panel_cfg(dir + "/p.cfg");
  ResourcePack pack = module_pack();
  Host host(KV_MODULE_PATH);
  install_placed(host, cfg);
  PanelRenderer panel(host, pack, cfg, 1.0);
  panel.draw();
  EXPECT_EQ(cairo_image_surface_get_width(panel.image()), 40);  // sized by its file
  EXPECT_EQ(at(panel.image(), 5, 0), red);
  EXPECT_EQ(at(panel.image(), 5, 10), blue);

  std::string good;
  {
    std::ifstream f(dir + "/back.bmp", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  struct Row {
    std::string bytes;
    const char* says;
  };
  std::string eight_bit = good;
  eight_bit[28] = 8;
  std::string huge = good;
  huge[21] = 0x7f;  // width far beyond any window
  const Row rows[] = {
      {"hello", "not a BMP file"},
      {good.substr(0, good.size() - 10), "truncated pixel data"},
      {eight_bit, "only uncompressed 24-bit BMP files are read"},
      {huge, "out of range"},
  };
  for (const Row& r : rows) {
    std::ofstream(dir + "/back.bmp", std::ios::binary) << r.bytes;
    std::string e = error_of([&] { layout_panel(cfg, two_gauges, 1.0); });
    EXPECT_EQ(e.rfind(dir + "/p.cfg:3: " + dir + "/back.bmp: ", 0), 0u) << e;
    EXPECT_NE(e.find(r.says), std::string::npos) << e;
  }
  // A folder or a device where the bitmap should be: refused with the line,
  // never read (/dev/zero would be read until memory ran out).
  mkdir((dir + "/folder").c_str(), 0755);
  for (const std::string& file : {std::string("folder"), std::string("/dev/zero")}) {
    std::ofstream(dir + "/q.cfg") << "[Window00]\nposition=0\nfile=" << file << "\n";
    PanelConfig q = load_panel_cfg(dir + "/q.cfg");
    std::string path = file[0] == '/' ? file : dir + "/" + file;
    EXPECT_EQ(error_of([&] { layout_panel(q, two_gauges, 1.0); }),
              dir + "/q.cfg:3: " + path + ": cannot open the bitmap (not a regular file)");
  }
}

// panelhost render

// Width and height from a PNG file's header, or 0 by 0.
std::pair<uint32_t, uint32_t> png_size(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::array<unsigned char, 24> h{};
  if (!f.read(reinterpret_cast<char*>(h.data()), h.size())) return {0, 0};
  auto be = [&](int at) { return uint32_t(h[at]) << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  return {be(16), be(20)};
}

TEST(RenderCommand, BadInputGetsOneLineAndStatusTwo) {
  const std::string dir = scratch_dir();
  std::ofstream(dir + "/bad.cfg") << "[Window00]\nsize_mm=10\n";
  {
    ResourcePack empty;
    empty.add(solid(7, 0, 33, grey));
    empty.save(dir + "/empty_bitmap.pack");
  }
  const std::string out = " -o " + dir + "/x.png";
  expect_refusals({
      {"render NOPE" + out, "unknown gauge \"NOPE\""},
      {"render ASI", "-o FILE.png is required"},
      {"render" + out, "name either one GAUGE or --panel FILE.cfg"},
      {"render ASI --panel " + dir + "/bad.cfg" + out, "name either one GAUGE or --panel"},
      {"render ASI --scale 0" + out, "--scale expects a number from 0.1 to 8, got \"0\""},
      {"render ASI --scale 2x" + out, "--scale expects a number"},
      {"render ASI --frob" + out, "unknown option \"--frob\""},
      {"render ASI -o", "-o needs a value"},
      {"render --panel /nonexistent.cfg" + out, "/nonexistent.cfg: cannot open the panel configuration"},
      {"render --panel " + dir + "/bad.cfg" + out, "bad.cfg:2: expected size_mm=WIDTH,HEIGHT"},
      {"render ASI -o /nonexistent/x.png", "/nonexistent/x.png: cannot write the PNG file"},
      {"render ASI --pack /nonexistent.pack" + out, "/nonexistent.pack: cannot open the resource pack"},
      {"render ASI --scenario /nonexistent.scn" + out, "/nonexistent.scn"},
      {"render --panel /dev/zero" + out, "/dev/zero: cannot open the panel configuration (not a regular file)"},
      {"render --panel " + dir + out, "cannot open the panel configuration (not a regular file)"},
      {"render ASI --pack /dev/zero" + out, "/dev/zero: cannot open the resource pack (not a regular file)"},
      {"render ASI --pack " + dir + "/empty_bitmap.pack" + out,
       "empty_bitmap.pack: bitmap 7 is 0 by 33 pixels"},
  });
}

TEST(RenderCommand, GaugePanelAndScenarioStepWritePicturesOfTheirSize) {
  const std::string dir = scratch_dir();
  std::ofstream(dir + "/steps.scn") << "install OH ASI\nvar 0x3d = 120\nframe\n"
                                    << "render " << dir << "/step_asi.png ASI\n"
                                    << "render " << dir << "/step_all.png\n";
  std::ofstream(dir + "/after.scn") << "install ASI\nframe\n";
  struct Row {
    std::string args;
    std::string picture;
    uint32_t width, height;
  };
  const Row rows[] = {
      {"render ASI --scale 2 -o " + dir + "/asi.png", dir + "/asi.png", 380, 380},
      {"render ASI --scenario " + dir + "/after.scn -o " + dir + "/asi1.png", dir + "/asi1.png", 190, 190},
      {"render --panel " KV_SOURCE_DIR "/share/panel.cfg --scale 0.5 -o " + dir + "/panel.png",
       dir + "/panel.png", 710, 0},
      {"run " + dir + "/steps.scn", dir + "/step_asi.png", 190, 190},
      {"run " + dir + "/steps.scn", dir + "/step_all.png", 0, 0},
  };
  for (const Row& r : rows) {
    std::remove(r.picture.c_str());
    CliResult run = panelhost(r.args);
    EXPECT_EQ(run.status, 0) << r.args << ": " << run.err;
    auto [w, h] = png_size(r.picture);
    EXPECT_GT(w, 0u) << r.args;
    if (r.width) {
      EXPECT_EQ(w, r.width) << r.args;
    }
    if (r.height) {
      EXPECT_EQ(h, r.height) << r.args;
    }
  }
}

}  // namespace
