// The sound log read at any point of a run answers the same events as one
// read only at the end: the events are made from what the calls logged as the
// log is read, and forgetting drops the same ones whether they were made yet
// or not, a released buffer's label included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/native/control.h"
#include "sound/voice.h"
#include "tests/unit/sound_fixture.h"

using namespace fixture;

namespace {

std::string describe(const SoundEvent& e) {
  return std::string(sound_event_kind_name(e.kind)) + " " + e.label + " reason=" + e.reason +
         " volume=" + std::to_string(e.volume) + " refused=" + std::to_string(e.refused) +
         " flags=" + std::to_string(e.flags) +
         " level=" + (e.level ? std::to_string(*e.level) : "none") +
         " at=" + std::to_string(e.clock_ms) + " format=" + e.source_format +
         " bytes=" + std::to_string(e.bytes) + " made=" + std::to_string(e.voice_made);
}

std::vector<std::string> log_now() {
  std::vector<std::string> out;
  for (const SoundEvent& e : native_sound_events()) out.push_back(describe(e));
  out.push_back("forgotten " + std::to_string(native_sound_requests_forgotten()));
  return out;
}

// The run: frames of plays and stops, a refused volume, a load of a missing
// file, forgetting with requests kept and past them, the buffers released.
const std::vector<std::function<void()>> steps = {
    [] { native_sound_events_clear(); },
    [] { voice_stop(voice_fan), voice_play(voice_dc_gen, 50, 1), native_clock_advance(16); },
    [] { platform_buffer_set_volume(voice_cs->buffer, 20000); },
    [] { platform_buffer_play(voice_cs->buffer, 0), native_clock_advance(7); },
    [] { voice_load("gauges\\KALVER\\NOT_THERE.wav"); },
    [] { voice_stop(voice_fan), voice_play(voice_dc_gen, -300, 0), native_clock_advance(16); },
    [] { native_sound_events_forget(2, 3); },
    [] { voice_stop(voice_fan), voice_play(voice_dc_gen, 50, 1), native_clock_advance(16); },
    [] { voice_play(voice_fan, 0, 1); },
    [] { native_sound_events_forget(1, 3); },
    [] { voice_stop(voice_dc_gen); },
    [] { module_deinit(); },
};

}  // namespace

TEST(SoundLog, ReadingItOnTheWayChangesNothing) {
  SimFolder dir("log_read");
  struct Case {
    const char* name;
    std::function<bool(size_t)> read_after;  // by step
  } cases[] = {
      {"every step", [](size_t) { return true; }},
      {"never on the way", [](size_t) { return false; }},
      {"every other step", [](size_t i) { return i % 2 == 1; }},
      {"only before forgetting", [](size_t i) { return i == 5 || i == 8; }},
      {"only after forgetting", [](size_t i) { return i == 6 || i == 9; }},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_module();
    for (size_t i = 0; i < steps.size(); ++i) {
      steps[i]();
      if (c.read_after(i)) (void)native_sound_events();
    }
    std::vector<std::string> seen = log_now();
    if (expected.empty()) {
      expected = seen;
      // The run reaches what it means to: a kept request, a whole load
      // event, releases named after their buffers were gone.
      auto has = [&](const std::string& start) {
        for (const std::string& s : seen)
          if (s.rfind(start, 0) == 0) return true;
        return false;
      };
      EXPECT_TRUE(has("play ")) << ::testing::PrintToString(seen);
      EXPECT_TRUE(has("load_failed gauges\\KALVER\\NOT_THERE.wav reason=no such file"));
      EXPECT_TRUE(has("released gauges\\"));
      EXPECT_NE(seen.back(), "forgotten 0");
    } else {
      EXPECT_EQ(seen, expected);
    }
  }
}
