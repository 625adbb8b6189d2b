// panelhost view's geometry and readings: a window point reaches the right
// rectangle at the right point of its box at any zoom, the wheel steps the
// right half of a stepping pair, the panel keeps its aspect when fitted, a
// saved state reads back as it was, and the live output hands on exactly the
// frames a recording of the same mix holds.
#include <gtest/gtest.h>

#include <SDL_mouse.h>

#include <cmath>

#include "host/host.h"
#include "host/panel_render.h"
#include "host/render_step.h"
#include "host/scenario.h"
#include "host/view/view_layout.h"
#include "host/view/view_side.h"
#include "platform/native/control.h"
#include "sound/voice.h"
#include "tests/unit/sound_fixture.h"
#include "tests/unit/support.h"

namespace {

// The path is joined to KV_SOURCE_DIR as adjacent literals, so that macro must expand to a string
// literal.
PanelConfig bundled_panel() { return load_panel_cfg(KV_SOURCE_DIR "/share/panel.cfg"); }

// The reference points into `gs`, so the vector must outlive it and stay unchanged meanwhile. A
// missing name throws, which fails the test instead of handing back a bad reference.
const ViewGauge& placed(const std::vector<ViewGauge>& gs, const std::string& name) {
  for (const ViewGauge& g : gs)
    if (g.name == name) return g;
  throw std::runtime_error("not placed: " + name);
}

}  // namespace

TEST(ViewHit, APointReachesTheFirstRectangleHoldingItMeasuredFromItsBoxAtAnyZoom) {
  Host host(KV_MODULE_PATH, false);
  ResourcePack pack = load_pack(pack_beside(KV_MODULE_PATH));
  PanelConfig cfg = bundled_panel();
  install_placed(host, cfg);
  host.frame();
  struct Row {
    const char* gauge;
    double gx, gy;  // a point of the gauge, in its pixels
    int rect;       // -1: over the gauge, no rectangle
    int px, py;     // the point of the rectangle's box
  } rows[] = {
      {"OH", 244 + 20.5, 135 + 22.5, 1, 20, 22},  // l_bat, its box (244,135,41,45)
      {"OH", 244.0, 135.0, 1, 0, 0},              // its top-left pixel
      {"OH", 244 + 40.9, 135 + 44.9, 1, 40, 44},  // its last pixel
      {"OH", 243.5, 140, -1, 0, 0},               // just left of it
      {"OH", 352 + 3.2, 135 + 7.7, 2, 3, 7},      // r_bat
      {"GS", 28 + 5.5, 10 + 5.5, 0, 5, 5},        // the heading-mode key rectangle
      {"GS", 575 + 47.5, 47 + 1.5, 6, 47, 1},     // alt_win_inc, beside alt_win_dec
  };
  // 0.75 puts gauge pixels at fractional window positions, where a rounding slip in the way back
  // would show.
  for (double zoom : {1.0, 2.0, 0.75}) {
    PanelRenderer panel(host, pack, cfg, zoom);
    std::vector<ViewGauge> gauges = view_gauges(host, panel, zoom);
    for (const Row& r : rows) {
      const ViewGauge& g = placed(gauges, r.gauge);
      SCOPED_TRACE(std::string(r.gauge) + " at zoom " + std::to_string(zoom) + ", gauge point " +
                   std::to_string(r.gx) + "," + std::to_string(r.gy));
      // The gauge point is carried to the window by the gauge's own offset and scale, and hit_test
      // has to undo both. For l_bat, gauge x 264.5 less the box's left edge 244 leaves 20.5,
      // reported as pixel 20.
      std::optional<ViewHit> hit = hit_test(host, gauges, g.x + r.gx * g.sx, g.y + r.gy * g.sy);
      // Must stop here on failure, as the lines below dereference the hit. A point over a gauge
      // but outside its rectangles is still a hit, with rect -1.
      ASSERT_TRUE(hit);
      EXPECT_EQ(gauges[hit->gauge].name, r.gauge);
      EXPECT_EQ(hit->rect, r.rect);
      if (r.rect >= 0) {
        EXPECT_EQ(hit->point.x, r.px);
        EXPECT_EQ(hit->point.y, r.py);
        // The index and the record have to name the same entry of the gauge's child rectangles.
        EXPECT_EQ(hit->record, child_rects(host.installed(r.gauge)->header)[r.rect]);
      }
    }
    // Outside every gauge: the screen between windows.
    EXPECT_FALSE(hit_test(host, gauges, -1, -1));
  }
}

TEST(ViewHit, OverlappingGaugesGiveThePointToTheOneDrawnLast) {
  Host host(KV_MODULE_PATH, false);
  host.install("OH");
  host.install("GS");
  // Both gauges sit at the origin at scale 1, so (30,12) lies inside each. The vector's order
  // stands for the drawing order: the later entry is on top.
  std::vector<ViewGauge> gauges = {{"OH", 0, 0, 600, 301, 1, 1}, {"GS", 0, 0, 832, 200, 1, 1}};
  std::optional<ViewHit> hit = hit_test(host, gauges, 30, 12);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gauge, 1u);
  EXPECT_EQ(hit->rect, 0);  // GS's heading-mode rectangle, (28,10,40,29)
  // With GS gone the same point falls through to OH, which shows that GS was only covering it.
  gauges.pop_back();
  hit = hit_test(host, gauges, 30, 12);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gauge, 0u);
}

TEST(ViewWheel, ANotchStepsTheHalfOfThePairItsDirectionNames) {
  Host host(KV_MODULE_PATH, false);
  auto rects = child_rects(host.install("GS").header);
  struct Row {
    // An index into the child rectangles. -1 stands for no rectangle and 99 lies past the end;
    // both must answer -1 without reading the list there.
    int hovered;
    bool up;
    int steps;
  } rows[] = {
      {5, true, 6},   {5, false, 5},   // alt_win_dec, then alt_win_inc
      {6, true, 6},   {6, false, 5},
      {10, false, 9},                  // left_nav_2 steps down with left_nav_1, not left_nav_3
      {11, true, 12}, {11, false, 11},
      {0, true, -1},  {0, false, -1},  // the heading-mode button steps nothing
      {19, true, -1},                  // ra_test: a button
      {-1, true, -1}, {99, true, -1},
  };
  // Whichever half is hovered, the direction picks the one to step: over 5 or 6, up gives 6 and
  // down gives 5.
  for (const Row& r : rows)
    EXPECT_EQ(wheel_step_rect(rects, r.hovered, r.up), r.steps)
        << "hovered " << r.hovered << (r.up ? " up" : " down");
}

TEST(ViewPlace, FitKeepsTheAspectAndCentresTheRest) {
  struct Row {
    // Panel size, then the size of the area it is placed in.
    int pw, ph, aw, ah;
    bool fit;
    // Used only when `fit` is false; the panel then starts at (0,0) even if it overhangs the area,
    // as 2000x1000 does in 300x300.
    double scale;
    ViewPlace want;
  } rows[] = {
      {1000, 500, 2000, 2000, true, 1, {2.0, 0, 500, 2000, 1000}},    // wide: bands above and below
      {500, 1000, 2000, 1000, true, 1, {1.0, 750, 0, 500, 1000}},     // tall: bands at the sides
      {1420, 1895, 3840, 2160, true, 1, {2160.0 / 1895, 1111, 0, 1618, 2160}},
      {1000, 500, 300, 300, false, 1, {1.0, 0, 0, 1000, 500}},        // 1:1 at the top-left
      {1000, 500, 300, 300, false, 2, {2.0, 0, 0, 2000, 1000}},
  };
  // Fitting takes the smaller of the two ratios. For 1420x1895 in 3840x2160 these are 2.704 and
  // 1.1398, so the height fills 2160, the width 1618.57 is cut to 1618, and x is (3840 - 1618) / 2
  // = 1111.
  for (const Row& r : rows) {
    ViewPlace p = place_panel(r.pw, r.ph, r.aw, r.ah, r.fit, r.scale);
    SCOPED_TRACE(std::to_string(r.pw) + "x" + std::to_string(r.ph) + " in " +
                 std::to_string(r.aw) + "x" + std::to_string(r.ah));
    // The zoom is a quotient and gets a tolerance; the placement is in whole pixels and must match
    // exactly.
    EXPECT_NEAR(p.zoom, r.want.zoom, 1e-12);
    EXPECT_EQ(p.x, r.want.x);
    EXPECT_EQ(p.y, r.want.y);
    EXPECT_EQ(p.w, r.want.w);
    EXPECT_EQ(p.h, r.want.h);
  }
}

TEST(ViewCursor, EachCursorIdHasItsSystemCursor) {
  struct Row {
    int32_t id;
    int cursor;
  } rows[] = {
      {5, SDL_SYSTEM_CURSOR_HAND},     {1, SDL_SYSTEM_CURSOR_SIZEWE},
      {2, SDL_SYSTEM_CURSOR_SIZEWE},   {3, SDL_SYSTEM_CURSOR_SIZENS},
      {4, SDL_SYSTEM_CURSOR_CROSSHAIR}, {6, SDL_SYSTEM_CURSOR_SIZEALL},
      {0, SDL_SYSTEM_CURSOR_ARROW},    {-1, SDL_SYSTEM_CURSOR_ARROW},
      {1000, SDL_SYSTEM_CURSOR_ARROW},
  };
  // Ids without a cursor of their own, here 0, -1 and 1000, fall back to the arrow.
  for (const Row& r : rows) EXPECT_EQ(system_cursor_for(r.id), r.cursor) << "cursor id " << r.id;
}

TEST(ViewState, ASavedStateReadsBackAsAScenarioPrefix) {
  std::string saved;
  {
    // This host is gone before the second one is made, so the values can reach it only through the
    // saved text.
    Host host(KV_MODULE_PATH, false);
    // find_token_named returns null for an unknown name, so the names used here must be in the
    // host's token table.
    host.variables().set(find_token_named("indicated_altitude_ft")->token, 12345.5);
    host.variables().set(find_token_named("left_nav_mhz_bcd")->token, 0x1830);
    // -0.1 has no exact binary form: it compares equal below only if the text carries enough
    // digits.
    host.variables().set(find_token_named("pitch_deg")->token, -0.1);
    // Above the signed 32-bit maximum of 2147483647, so a clock saved or parsed as signed would
    // come back wrong.
    host.set_clock(4000000000u);
    saved = state_lines(host);
  }
  EXPECT_NE(saved.find("var left_nav_mhz_bcd = 0x1830\n"), std::string::npos) << saved;
  // The saved lines come first and the scenario's own commands follow, the way a prefix is used.
  Scenario s = parse_scenario("state.scn", saved + "install OH\nframe\n");
  Host host(KV_MODULE_PATH, false);
  check_scenario(s, host.module());
  ScenarioRun run(host, s.file);
  run_lines(s, run);
  // The `frame` line has run by now and must have left the clock where the saved state put it.
  EXPECT_EQ(host.clock_ms(), 4000000000u);
  EXPECT_EQ(host.variables().get(find_token_named("indicated_altitude_ft")->token), 12345.5);
  EXPECT_EQ(host.variables().get(find_token_named("left_nav_mhz_bcd")->token), 0x1830);
  EXPECT_EQ(host.variables().get(find_token_named("pitch_deg")->token), -0.1);
}

TEST(ViewTokens, EachGaugeListsTheTokensItRegisteredAndItsElementsRead) {
  Host host(KV_MODULE_PATH, false);
  // For each gauge, how many variables were registered before its install. The count has to be
  // taken first: gauge_tokens uses it to tell one gauge's registrations from the next one's.
  std::vector<size_t> before;
  for (const char* g : {"OH", "GS"}) {
    before.push_back(host.registered().size());
    host.install(g);
  }
  std::vector<GaugeTokens> groups = gauge_tokens(host, before);
  ASSERT_EQ(groups.size(), 2u);
  auto has = [](const GaugeTokens& g, const char* name) {
    uint32_t t = find_token_named(name)->token;
    return std::find(g.tokens.begin(), g.tokens.end(), t) != g.tokens.end();
  };
  EXPECT_EQ(groups[0].gauge, "OH");
  EXPECT_TRUE(has(groups[0], "ground_speed_mps"));        // registered at install
  EXPECT_TRUE(has(groups[0], "engine2_generator_on"));    // read by an element
  EXPECT_FALSE(has(groups[0], "left_nav_mhz_bcd"));
  EXPECT_TRUE(has(groups[1], "left_nav_mhz_bcd"));
  // No token may be listed twice within a group; a token shared by both gauges is not checked.
  for (const GaugeTokens& g : groups)
    for (size_t i = 0; i < g.tokens.size(); ++i)
      for (size_t j = i + 1; j < g.tokens.size(); ++j) EXPECT_NE(g.tokens[i], g.tokens[j]);
  // A null range is the answer for a token that has none, such as on_ground.
  ASSERT_NE(token_range(find_token_named("indicated_altitude_ft")->token), nullptr);
  EXPECT_EQ(token_range(find_token_named("on_ground")->token), nullptr);
}

namespace {
// At file scope because `take` is passed as a plain function and can capture nothing.
std::vector<int16_t> live_frames;
// `count` is in stereo frames, so twice as many samples are copied.
void take(const int16_t* frames, size_t count, void*) {
  live_frames.insert(live_frames.end(), frames, frames + 2 * count);
}
}  // namespace

TEST(LiveOutput, HandsOnTheFramesARecordingOfTheSameMixHolds) {
  using namespace fixture;
  SimFolder dir("live");
  start_module();
  ASSERT_NE(voice_cs, nullptr);
  live_frames.clear();
  // Live output and recording both start before the clock moves, so the two begin at the same
  // frame and can be compared whole.
  native_live_output(&take, nullptr);
  ASSERT_TRUE(native_record_start("rec.wav"));
  // Time before the voice starts is part of the mix as well, so both outputs must include these
  // 100 ms.
  native_clock_advance(100);
  voice_play(voice_cs, 0, 0);
  for (int frame = 0; frame < 60; ++frame) native_clock_advance(33);
  native_mix_now();  // the clock has not moved: nothing more
  native_record_stop();
  std::vector<uint8_t> b = read("rec.wav");
  ASSERT_GT(b.size(), 44u);
  // Skips the 44-byte WAV header, leaving the samples.
  std::vector<int16_t> recorded = as_s16(std::vector<uint8_t>(b.begin() + 44, b.end()));
  // 100 + 60 * 33 = 2080 ms is 91728 frames, or 183456 samples. One 33 ms step is 1455.3 frames,
  // so the fraction must be carried over: dropping it at each step would lose 18 frames.
  EXPECT_EQ(live_frames.size(), (100 + 60 * 33) * 44100 / 1000 * 2);
  EXPECT_EQ(live_frames, recorded);
  // Without a recording the live output still gets every frame.
  live_frames.clear();
  // 10 ms at 44100 Hz is exactly 441 frames.
  native_clock_advance(10);
  EXPECT_EQ(live_frames.size(), 441u * 2);
  // A null function detaches the output: the clock moves on below, yet the collected size stays
  // the same. It also keeps `take` from being called after this test.
  native_live_output(nullptr, nullptr);
  native_clock_advance(10);
  EXPECT_EQ(live_frames.size(), 441u * 2);
  module_deinit();
}

TEST(ViewCli, BadWordsAreRefusedWithOneLineNamingWhatWasWrong) {
  // Each row pairs a command line with text its refusal must contain. NOPE is no gauge at all,
  // while PFD is refused for not being on the panel in view; --locate takes a rectangle by name or
  // by index, and both forms are tried with one that does not exist.
  expect_refusals({
      {"view --scale 9", "--scale expects a number from 0.1 to 8"},
      {"view --fps 0", "--fps expects a number from 1 to 240"},
      {"view --frames many", "--frames expects a number"},
      {"view --window Nowhere", "has no window \"Nowhere\""},
      {"view NOPE", "unknown gauge \"NOPE\""},
      {"view --locate OH:nothing", "OH has no child rectangle \"nothing\""},
      {"view --locate OH:18", "OH has no child rectangle \"18\""},
      {"view --window 1 --locate PFD:0", "gauge \"PFD\" is not on the view's panel"},
      {"view --scenario /nonexistent.scn", "/nonexistent.scn"},
      {"view --bogus", "unknown option \"--bogus\""},
  });
}
