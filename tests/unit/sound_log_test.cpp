// The sound device's log over long runs: it keeps what a reader can still ask
// for and forgets the rest, so its size stays flat however many frames run,
// while what it answers stays exact.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "host/host.h"
#include "platform/native/control.h"
#include "sound/voice.h"
#include "tests/unit/sound_fixture.h"
#include "tests/unit/support.h"

using namespace fixture;

namespace {

// What the overhead panel asks at every pre-update on the generator alone:
// the fan stopped, the hum played looping at 50.
void one_frame() {
  voice_stop(voice_fan);
  voice_play(voice_dc_gen, 50, 1);
  native_clock_advance(16);
}

std::vector<std::string> requests_of(const std::vector<SoundEvent>& ev) {
  std::vector<std::string> out;
  for (const SoundEvent& e : ev)
    if (e.kind == SoundEvent::play)
      out.push_back("play " + std::to_string(e.level.value_or(-1)));
    else if (e.kind == SoundEvent::stop)
      out.push_back("stop");
  return out;
}

}  // namespace

// A million frames with no reader moving on: the log holds the requests a
// reader can still ask for one by one, and counts the others.
TEST(SoundLog, AMillionFramesKeepTheLogFlat) {
  SimFolder dir("log");
  start_module();
  native_sound_events_clear();
  constexpr size_t askable = 20;
  size_t most = 0;
  for (int frame = 0; frame < 1000000; ++frame) {
    one_frame();
    native_sound_events_forget(0, askable);
    most = std::max(most, native_sound_events().size());
  }
  // The 20 requests and the volume set before each play: 30 events.
  EXPECT_EQ(most, 30u);
  EXPECT_EQ(requests_of(native_sound_events()).size(), askable);
  EXPECT_EQ(native_sound_requests_forgotten(), 2000000u - askable);
  EXPECT_EQ(native_sound_events().front().kind, SoundEvent::stop);  // the first frame's, kept
  EXPECT_EQ(native_sound_events().front().clock_ms, 100000u);

  // A reader at the end passes everything, the forgotten requests too.
  native_sound_events_forget(native_sound_events().size(), askable);
  EXPECT_TRUE(native_sound_events().empty());
  EXPECT_EQ(native_sound_requests_forgotten(), 0u);
  one_frame();
  EXPECT_EQ(native_sound_events().size(), 3u);
  module_deinit();
}

// The cursor moving on: events before it go, the requests kept after it stay
// in order, and what came past the last kept one is not taken back in.
TEST(SoundLog, ForgettingFollowsTheReadersPlace) {
  SimFolder dir("log");
  start_module();
  native_sound_events_clear();
  for (int frame = 0; frame < 3; ++frame) one_frame();  // stop, play ×3
  native_sound_events_forget(0, 4);
  EXPECT_EQ(requests_of(native_sound_events()),
            (std::vector<std::string>{"stop", "play 50", "stop", "play 50"}));
  EXPECT_EQ(native_sound_requests_forgotten(), 2u);

  one_frame();
  native_sound_events_forget(1, 4);  // past the first stop: the rest moves to the front
  EXPECT_EQ(requests_of(native_sound_events()),
            (std::vector<std::string>{"play 50", "stop", "play 50"}));
  EXPECT_EQ(native_sound_requests_forgotten(), 4u);

  // Nothing forgotten while fewer requests wait than can be asked; a play
  // keeps its level however far back the volume was set.
  native_sound_events_clear();
  platform_buffer_set_volume(voice_cs->buffer, -600);
  for (int frame = 0; frame < 5; ++frame) one_frame();
  platform_buffer_play(voice_cs->buffer, 0);
  native_sound_events_forget(0, 100);
  EXPECT_EQ(native_sound_events().size(), 17u);
  EXPECT_EQ(native_sound_events()[0].kind, SoundEvent::volume_set);
  native_sound_events_forget(1, 100);
  EXPECT_EQ(native_sound_events().back().level, -600);
  EXPECT_EQ(native_sound_requests_forgotten(), 0u);
  module_deinit();
}

namespace {

// Runs panelhost run on a scenario; answers its output, exit status and the
// peak resident memory of the largest program this process has waited for.
// In the sanitizer build, freed memory is not held back for checking, so
// that what is measured is what the program keeps.
std::string run_scenario(const std::string& path, int* status, uint64_t* peak_bytes) {
  CliResult r =
      panelhost("run " + path, "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0\" ");
  *status = r.status;
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  *peak_bytes = static_cast<uint64_t>(u.ru_maxrss) * 1024;
  return r.out + r.err;
}

std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

// panelhost run over 200000 frames takes the memory it takes over 2000
// (before, every frame's requests stayed: about 0.8 KB a frame), and still
// counts every request a scenario did not match: the hum and the fan at
// every frame, the avionics tone once.
TEST(SoundLog, ALongRunTakesTheMemoryOfAShortOne) {
  Folder dir("log_run");
  auto scenario = [&](int frames) {
    std::string path = dir.path("run" + std::to_string(frames) + ".scn");
    write(path, text("install OH\n"
                     "var 0xa6 = 1     # engine 2's generator: the hum\n"
                     "frames " + std::to_string(frames) + "\n"
                     "expect voice fan stop\n"
                     "expect voice dc_gen play 50 loop\n"
                     "expect no voice\n"));
    return path;
  };
  int status = 0;
  uint64_t short_peak = 0, long_peak = 0;
  std::string out = run_scenario(scenario(2000), &status, &short_peak);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("saw 3999 unmatched: voice ap_warn play 100 once, voice fan stop,"),
            std::string::npos)
      << out;
  out = run_scenario(scenario(200000), &status, &long_peak);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("saw 399999 unmatched: voice ap_warn play 100 once, voice fan stop,"),
            std::string::npos)
      << out;
  EXPECT_LT(long_peak, short_peak + (uint64_t{8} << 20));
}
