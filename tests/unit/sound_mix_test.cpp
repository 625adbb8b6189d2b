// The mix as recorded: a voice played through voice_play sounds in the WAV at
// the moment the clock said, resampled loops run on without restarts or seams.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>

#include "host/host.h"
#include "platform/native/control.h"
#include "sound/voice.h"
#include "tests/unit/sound_fixture.h"

using namespace fixture;

namespace {

// The recording's stereo frames, after checking its header.
std::vector<int16_t> recorded(const std::string& path) {
  std::vector<uint8_t> b = read(path);
  EXPECT_GE(b.size(), 44u);
  if (b.size() < 44) return {};
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  uint16_t channels = static_cast<uint16_t>(b[22] | b[23] << 8);
  uint32_t rate = b[24] | b[25] << 8 | b[26] << 16;
  uint32_t data = b[40] | b[41] << 8 | b[42] << 16 | static_cast<uint32_t>(b[43]) << 24;
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 44100u);
  EXPECT_EQ(data, b.size() - 44);
  return as_s16(std::vector<uint8_t>(b.begin() + 44, b.end()));
}

std::vector<int16_t> samples_of(const Voice* v) {
  const auto* s = reinterpret_cast<const int16_t*>(v->samples);
  return {s, s + v->size / 2};
}

}  // namespace

TEST(SoundMix, AVoiceSoundsInTheRecordingAtTheMomentTheClockSays) {
  SimFolder dir("mix");
  start_module();
  ASSERT_NE(voice_cs, nullptr);
  ASSERT_EQ(voice_cs->format.samples_per_sec, 44100u);  // the chime needs no resampling
  ASSERT_TRUE(native_record_start("rec.wav"));
  native_clock_advance(250);
  voice_play(voice_cs, 100, 0);  // level 100 is refused: full volume
  for (int frame = 0; frame < 150; ++frame) native_clock_advance(16);
  native_record_stop();

  std::vector<int16_t> out = recorded("rec.wav");
  std::vector<int16_t> chime = samples_of(voice_cs);
  const size_t at = 250 * 44100 / 1000 * 2;  // stereo samples before the play
  ASSERT_EQ(out.size(), (250 + 150 * 16) * 44100 / 1000 * 2);
  ASSERT_GT(out.size(), at + chime.size());
  for (size_t i = 0; i < at; ++i) ASSERT_EQ(out[i], 0) << "sound before the play, sample " << i;
  for (size_t i = 0; i < chime.size(); ++i) ASSERT_EQ(out[at + i], chime[i]) << "sample " << i;
  for (size_t i = at + chime.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0);
  module_deinit();
}

TEST(SoundMix, ALoopPlayedAtEveryFrameRunsOnWithoutRestartsOrSeams) {
  SimFolder dir("mix");
  start_module();
  ASSERT_NE(voice_fan, nullptr);
  ASSERT_EQ(voice_fan->format.samples_per_sec, 22050u);
  ASSERT_EQ(voice_fan->format.channels, 1);
  ASSERT_TRUE(native_record_start("rec.wav"));
  native_clock_advance(100);
  for (int frame = 0; frame < 220; ++frame) {  // 3.5 s: the 1 s loop three times over
    voice_play(voice_fan, 50, 1);
    native_clock_advance(16);
  }
  native_record_stop();

  std::vector<int16_t> out = recorded("rec.wav");
  std::vector<int16_t> loop = samples_of(voice_fan);
  const size_t n = loop.size();
  const size_t start_frame = 100 * 44100 / 1000;
  ASSERT_GT(out.size() / 2, start_frame + 3 * 2 * n);
  // Half the rate: every other mix frame falls between two loop samples,
  // the last and the first at the seam.
  for (size_t k = 0; k < out.size() / 2 - start_frame; ++k) {
    float a = loop[(k / 2) % n];
    float b = loop[(k / 2 + 1) % n];
    float expected = std::nearbyint(k % 2 == 0 ? a : a + (b - a) * 0.5f);
    ASSERT_EQ(out[2 * (start_frame + k)], expected) << "mix frame " << k;
    ASSERT_EQ(out[2 * (start_frame + k) + 1], expected) << "mix frame " << k;
  }
  module_deinit();
}

TEST(SoundMix, StopSilencesAndTheNextPlayStartsFromTheBeginning) {
  SimFolder dir("mix");
  start_module();
  ASSERT_TRUE(native_record_start("rec.wav"));
  voice_play(voice_cs, 100, 0);
  native_clock_advance(100);
  voice_stop(voice_cs);
  native_clock_advance(100);
  voice_play(voice_cs, 100, 0);
  native_clock_advance(100);
  native_record_stop();

  std::vector<int16_t> out = recorded("rec.wav");
  std::vector<int16_t> chime = samples_of(voice_cs);
  const size_t tenth = 4410 * 2;
  ASSERT_EQ(out.size(), 3 * tenth);
  for (size_t i = 0; i < tenth; ++i) ASSERT_EQ(out[i], chime[i]);
  for (size_t i = tenth; i < 2 * tenth; ++i) ASSERT_EQ(out[i], 0);
  for (size_t i = 0; i < tenth; ++i) ASSERT_EQ(out[2 * tenth + i], chime[i]);
  module_deinit();
}

TEST(SoundMix, VolumeIsHundredthsOfADecibelOfAttenuation) {
  SimFolder dir("mix");
  start_module();
  struct {
    int32_t volume;
    double gain;
  } rows[] = {{0, 1.0}, {-600, 0.501}, {-2000, 0.1}, {-10000, 0.0}, {1, 1.0}, {-10001, 1.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.volume);
    native_sound_events_clear();
    platform_buffer_set_volume(voice_cs->buffer, 0);
    ASSERT_TRUE(native_record_start("rec.wav"));
    voice_stop(voice_cs);
    voice_play(voice_cs, row.volume, 0);
    native_clock_advance(200);
    native_record_stop();
    std::vector<int16_t> out = recorded("rec.wav");
    std::vector<int16_t> chime = samples_of(voice_cs);
    double sum_out = 0, sum_in = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      sum_out += std::abs(out[i]);
      sum_in += std::abs(chime[i]);
    }
    EXPECT_NEAR(sum_out / sum_in, row.gain, 0.002);
  }
  module_deinit();
}

TEST(SoundMix, TheHostNamesItsWindowUnlessAskedNotTo) {
  SimFolder dir("mix");
  {
    Host host(KV_MODULE_PATH);
    int loaded = 0;
    for (const SoundEvent& e : native_sound_events()) loaded += e.kind == SoundEvent::loaded;
    EXPECT_EQ(loaded, 13);
    EXPECT_NE(platform_find_window(nullptr, "FS98MAIN"), nullptr);
  }
  EXPECT_EQ(native_resources().buffers, 0);
  {
    Host host(KV_MODULE_PATH, false);
    EXPECT_EQ(native_resources().devices, 0);
    for (const SoundEvent& e : native_sound_events()) EXPECT_EQ(e.reason, "no sound device");
  }
}

TEST(SoundMix, TheMixRunsOnAcrossTheWrapOfTheMillisecondClock) {
  SimFolder dir("mix");
  start_module();
  native_clock_set(0xFFFFFFFFu - 500);
  ASSERT_TRUE(native_record_start("rec.wav"));
  voice_play(voice_fan, 50, 1);
  for (int frame = 0; frame < 63; ++frame) native_clock_advance(16);  // 1008 ms, past 0
  native_record_stop();
  EXPECT_LT(platform_clock_ms(), 1000u);
  EXPECT_EQ(recorded("rec.wav").size(), 1008u * 441 / 10 * 2);
  for (const NativeBufferView& b : native_buffers()) {
    if (b.label == "gauges\\KALVER\\FAN.wav") {
      EXPECT_TRUE(b.playing && b.looping);
    }
  }
  module_deinit();
}

// Every write of a recording is checked: a file that cannot take its header
// is refused at the start, one that fills up ends the recording where it
// failed, with a header that says what was written, and the reason.
TEST(SoundMix, ARecordingThatCannotBeWrittenSaysWhy) {
  SimFolder dir("mix");
  start_module();
  EXPECT_FALSE(native_record_start("/dev/full"));
  EXPECT_EQ(native_record_error(), "writing the recording's header: No space left on device");
  EXPECT_FALSE(native_record_stop());
  EXPECT_FALSE(native_record_start("no/such/folder/rec.wav"));
  EXPECT_EQ(native_record_error(), "cannot open the recording: No such file or directory");

  // A file size limit of 64 KiB: writes past it fail (the signal they raise
  // is ignored for the test, as a full disk raises none).
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 65536;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  ASSERT_TRUE(native_record_start("rec.wav"));
  voice_play(voice_fan, 50, 1);
  for (int frame = 0; frame < 60; ++frame) native_clock_advance(16);  // 169 KB of mix
  bool whole = native_record_stop();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(whole);
  EXPECT_EQ(native_record_error(), "writing the recording: File too large");
  std::vector<int16_t> out = recorded("rec.wav");  // checks the header against the size
  EXPECT_GT(out.size(), 0u);
  EXPECT_LE(out.size() * 2 + 44, 65536u);

  // What is whole says nothing went wrong.
  ASSERT_TRUE(native_record_start("rec.wav"));
  native_clock_advance(16);
  EXPECT_TRUE(native_record_stop());
  EXPECT_EQ(native_record_error(), "");
  module_deinit();
}

// A clock set forward is recorded as the mix of that time, up to the 4 GB a
// WAV file holds: there the recording stops and says so, and the mix and
// the voices go on. (The silence goes to /dev/null, 64 Ki frames a write.)
TEST(SoundMix, ARecordingStopsAtTheLimitOfTheWaveFormat) {
  SimFolder dir("mix");
  start_module();
  ASSERT_TRUE(native_record_start("/dev/null"));
  native_clock_advance(600000);  // ten minutes: 106 MB, well inside
  EXPECT_EQ(native_record_error(), "");
  native_clock_advance(0x7FFFFFFF);  // 24 days: past the limit at 6 h 45 min
  EXPECT_EQ(native_record_error(),
            "the recording stopped at 24347886 ms of mix: a WAV file holds no more than 4 GB");
  voice_play(voice_fan, 50, 1);
  native_clock_advance(1000);
  EXPECT_FALSE(native_record_stop());
  bool fan_plays = false;
  for (const NativeBufferView& b : native_buffers())
    if (b.label == "gauges\\KALVER\\FAN.wav") fan_plays = b.playing && b.looping;
  EXPECT_TRUE(fan_plays);
  module_deinit();
}
