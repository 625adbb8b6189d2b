// The host's reading of answers, its frame and hidden rules, clicks, key
// events and the command line's errors.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "host/element_kinds.h"
#include "host/error.h"
#include "host/host.h"

namespace {

// The answer is read as a 32-bit word before it is compared with the frame count. So -1 and
// 4294967295 are the same word, 0xFFFFFFFF, which draws nothing, while any other word at or past
// the count draws the last frame: 99 with three frames gives 2.
TEST(IconFrame, ThirtyTwoBitReadingOfAnswers) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double answer;
    uint32_t frames;
    // Empty means that nothing is drawn, which is not the same as drawing frame 0.
    std::optional<uint32_t> drawn;
  };
  const Row rows[] = {
      {0.0, 3, 0u},           {1.0, 3, 1u},   {2.9, 3, 2u},  // truncated toward zero
      {3.0, 3, 2u},           {99.0, 3, 2u},                 // at or past the end: the last
      {1.0, 1, 0u},                                          // one-frame lamp lit with 1
      {-1.0, 3, std::nullopt}, {4294967295.0, 1, std::nullopt},
      {-0.5, 3, 0u},                                         // truncates to 0
      {-2.0, 3, 2u},                                         // 0xFFFFFFFE: past the end
      {nan, 3, std::nullopt},  {1e20, 3, std::nullopt},  {-1e20, 3, std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(icon_frame(r.answer, r.frames), r.drawn) << r.answer;
}

// The accepted range joins the signed and unsigned 32-bit ranges, from -2^31 to 2^32 - 1, and
// negatives keep their bit pattern. One past the top, 4294967296, is empty, because C++ leaves
// casting an out-of-range double to an integer undefined.
TEST(ToU32, NoUndefinedConversions) {
  EXPECT_EQ(to_u32(4294967295.0), 0xFFFFFFFFu);
  EXPECT_EQ(to_u32(-2147483648.0), 0x80000000u);
  EXPECT_EQ(to_u32(4294967296.0), std::nullopt);
  EXPECT_EQ(to_u32(std::numeric_limits<double>::infinity()), std::nullopt);
}

// Distinct callbacks, told apart by their answers.
double KV_CALL answer_1(Element*) { return 1; }
double KV_CALL answer_2(Element*) { return 2; }
double KV_CALL answer_3(Element*) { return 3; }

// Callback answers and slot tokens both count from 1, so axis i must yield i + 1 from each. A
// table entry that mixed up x and y would give 2 where 1 is due.
TEST(ElementKinds, EachAxisReadsItsOwnCallbackAndSlot) {
  // Every kind with values, its callbacks answering 1, 2, 3 and its slots
  // holding tokens 1, 2, 3 in the order of its axes: x, y, rot.
  SliderElement slider{};
  slider.x_callback = answer_1, slider.y_callback = answer_2;
  slider.x_var.token = 1, slider.y_var.token = 2;
  MovingImageElement moving{};
  moving.x_callback = answer_1, moving.y_callback = answer_2;
  moving.x_var.token = 1, moving.y_var.token = 2;
  SpriteElement sprite_e{};
  sprite_e.x_callback = answer_1, sprite_e.y_callback = answer_2, sprite_e.rot_callback = answer_3;
  sprite_e.x_var.token = 1, sprite_e.y_var.token = 2, sprite_e.rot_var.token = 3;
  NeedleElement needle_e{};
  needle_e.callback = answer_1;
  needle_e.var.token = 1;
  IconElement icon_e{};
  icon_e.callback = answer_1;
  icon_e.var.token = 1;
  StringElement string_e{};
  string_e.callback = answer_1;
  string_e.vars[0].token = 1, string_e.vars[1].token = 2, string_e.vars[2].token = 3;
  struct Row {
    Element* e;
    ElementKind kind;
    const char* name;
    int slots, axes;
    const char* words;  // the axes `expect value` takes, in order; "-" for none
  };
  // The local variable slider hides the enumerator of that name, hence ::slider. The other locals
  // have names of their own, so their kinds need no qualifier.
  const Row rows[] = {
      {&needle_e.head, needle, "needle", 1, 1, ""},
      {&string_e.head, string, "string", 3, 1, "-"},
      {&slider.head, ::slider, "slider", 2, 2, "x y"},
      {&icon_e.head, icon, "icon", 1, 1, "-"},
      {&moving.head, moving_image, "moving_image", 2, 2, "x y"},
      {&sprite_e.head, sprite, "sprite", 3, 3, "x y rot"},
  };
  for (const Row& r : rows) {
    const ElementKindInfo& k = element_kind(r.kind);
    EXPECT_STREQ(k.name, r.name);
    // The counts are asserted because the loops below index the kind's tables with them.
    ASSERT_EQ(k.slot_count, r.slots) << r.name;
    ASSERT_EQ(k.axis_count, r.axes) << r.name;
    for (int i = 0; i < k.slot_count; ++i) EXPECT_EQ(k.slots[i](*r.e)->token, uint32_t(i + 1)) << r.name;
    std::string words;
    for (int i = 0; i < k.axis_count; ++i) {
      EXPECT_EQ(k.axes[i].callback(*r.e)(r.e), i + 1) << r.name << " axis " << i;
      // A string has three slots behind its single axis, so no slot is matched to that axis here;
      // the slot loop above has already covered all three.
      if (r.kind != string) {
        EXPECT_EQ(k.axes[i].slot(*r.e)->token, uint32_t(i + 1)) << r.name << " axis " << i;
      }
      // A null word prints as "-", and the words are joined with single spaces, so a sprite gives
      // "x y rot".
      words += (i ? " " : "") + std::string(k.axes[i].word ? k.axes[i].word : "-");
      if (k.axes[i].word) {
        EXPECT_EQ(axis_index(r.kind, k.axes[i].word), i) << r.name;
      }
    }
    EXPECT_EQ(words, r.words) << r.name;
  }
  EXPECT_EQ(element_kind(static_image).axis_count, 0);
  // A number that is no known kind still gets an entry, so callers can print its name without
  // checking first.
  EXPECT_STREQ(element_kind(ElementKind(7)).name, "unknown");
  EXPECT_EQ(axis_index(needle, "x"), -1);
  EXPECT_EQ(axis_index(icon, ""), -1);
}

// The tests steer the fixture module's callbacks by writing to its exported array, then read what
// the host made of the answers. GoogleTest builds a new fixture, and so a new host, for each test.
struct FixtureHost : ::testing::Test {
  Host host{KV_HOST_FIXTURE};
  double* answers = nullptr;
  void SetUp() override {
    // RTLD_NOLOAD yields a handle only if the module is already loaded, which the host member has
    // done by now. The dlclose below drops just this extra reference, so answers stays usable only
    // while the host keeps the module loaded.
    void* h = dlopen(KV_HOST_FIXTURE, RTLD_NOW | RTLD_NOLOAD);
    answers = static_cast<double*>(dlsym(h, "fixture_answers"));
    dlclose(h);
    ASSERT_NE(answers, nullptr);
  }
  // FIX must be installed before this is called.
  ElementView& view(int i) { return host.installed("FIX")->views.at(i); }
};

TEST_F(FixtureHost, FrameAsksElementsInDrawingOrderAndSkipsHidden) {
  host.install("FIX");
  host.variables().set(0x49, 1234.5);
  answers[0] = 1;
  answers[1] = 0;
  answers[2] = 42;
  host.frame();
  // root, lamp, cover (hidden), grandchild, text, needle, click icon
  ASSERT_EQ(host.installed("FIX")->views.size(), 7u);
  EXPECT_EQ(view(1).frame, 1u);
  EXPECT_FALSE(view(2).asked);  // hidden: neither drawn nor asked
  EXPECT_TRUE(view(3).asked);   // its children still are
  EXPECT_EQ(view(3).depth, 2);
  EXPECT_EQ(view(3).frame, 0u);
  EXPECT_EQ(view(4).text, "42");
  EXPECT_EQ(view(5).values[0], 1234.5);  // no callback: the slot's value
  answers[0] = -1;
  answers[2] = 123456;  // wider than the four characters
  // Views hold the results of the last frame, so changed answers show only after another one runs.
  host.frame();
  EXPECT_EQ(view(1).frame, std::nullopt);
  EXPECT_EQ(view(4).text, "1234");
}

TEST_F(FixtureHost, InstallRegistersAndEveryFrameRunsThePreUpdate) {
  host.install("FIX");
  host.frame();
  host.frame();
  // Two frames give exactly two events, so the install itself sends none.
  ASSERT_EQ(host.key_events().size(), 2u);
  EXPECT_EQ(host.key_events()[0].event, 0x10001u);
  EXPECT_EQ(host.key_events()[0].value, 1);
  EXPECT_FALSE(host.key_events()[0].by_host);
  EXPECT_THROW(host.install("NOPE"), HostError);
}

TEST_F(FixtureHost, ClicksReachTheMouseFunctionOrSendTheRectanglesKeyEvent) {
  host.install("FIX");
  host.click("FIX", 0, 7, 3);
  // The click's effect reaches the view only when a frame asks the element again. That frame's
  // pre-update also logs a key event, which is why the checks below look at the last event.
  host.frame();
  EXPECT_EQ(view(6).values[0], 1000 + 73);
  host.click("FIX", 1);
  ASSERT_EQ(host.key_events().back().event, 0x10123u);
  EXPECT_EQ(host.key_events().back().value, 0);
  EXPECT_TRUE(host.key_events().back().by_host);
  EXPECT_THROW(host.click("FIX", 2), HostError);
  EXPECT_THROW(host.click("OH", 0), HostError);  // not installed
}

TEST(CommandLine, BadInputGetsOneLineAndStatusTwo) {
  const std::string text_file = scratch_path("not_a_module.gau");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program opens it.
  std::ofstream(text_file) << "hello\n";
  expect_refusals({
      {"tree NOPE", "unknown gauge \"NOPE\""},
      {"tree", "one gauge name"},
      {"list --module " + text_file, "not a gauge module"},
      {"list --module /nonexistent.gau", "no such module file"},
      {std::string("list --module ") + KV_NO_LINKAGE_FIXTURE, "exports no Linkage"},
      {"frobnicate", "unknown verb"},
  });
}

// Help is answered even where the verb alone is refused: tree needs a gauge name, but tree --help
// does not.
TEST(CommandLine, EveryVerbHasHelp) {
  for (const char* verb : {"list", "tree", "run", "render", "sounds"})
    EXPECT_EQ(panelhost(std::string(verb) + " --help").status, 0) << verb;
}

}  // namespace
