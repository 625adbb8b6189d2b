// The native converter against sox's decoding of the same files: identical
// samples for the integer formats, G.711, ADPCM and GSM 6.10; within one step
// for float, whose rounding sox does in two stages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/native/control.h"
#include "sound/voice.h"
#include "tests/unit/sound_fixture.h"

using namespace fixture;

namespace {

struct Case {
  const char* name;
  const char* make;  // sox arguments between "-n" and the output: rate, channels, encoding
  uint16_t tag;      // the format tag sox writes
  int tolerance;
};

// The signal: a sweep on the first channel, noise on the second, loud enough
// to reach the coders' extremes.
constexpr const char* test_signal = "synth 1.3 sine 100-5000 whitenoise gain -1";

constexpr Case cases[] = {
    {"PCM 8-bit", "-r 22050 -c 1 -b 8 -e unsigned-integer", 0x0001, 0},
    {"PCM 16-bit stereo", "-r 44100 -c 2 -b 16 -e signed-integer", 0x0001, 0},
    {"PCM 24-bit", "-r 22050 -c 1 -b 24 -e signed-integer -t wavpcm", 0x0001, 0},
    {"PCM 32-bit", "-r 22050 -c 2 -b 32 -e signed-integer -t wavpcm", 0x0001, 0},
    {"extensible PCM 24-bit", "-r 48000 -c 2 -b 24 -e signed-integer", 0xFFFE, 0},
    {"IEEE float 32-bit", "-r 22050 -c 1 -b 32 -e floating-point", 0x0003, 1},
    {"IEEE float 64-bit", "-r 22050 -c 2 -b 64 -e floating-point", 0x0003, 1},
    {"A-law", "-r 8000 -c 1 -e a-law", 0x0006, 0},
    {"mu-law stereo", "-r 8000 -c 2 -e mu-law", 0x0007, 0},
    {"IMA ADPCM", "-r 22050 -c 1 -e ima-adpcm", 0x0011, 0},
    {"IMA ADPCM stereo", "-r 11025 -c 2 -e ima-adpcm", 0x0011, 0},
    {"MS ADPCM", "-r 22050 -c 1 -e ms-adpcm", 0x0002, 0},
    {"MS ADPCM stereo", "-r 44100 -c 2 -e ms-adpcm", 0x0002, 0},
    {"GSM 6.10", "-r 8000 -c 1 -e gsm-full-rate", 0x0031, 0},
};

// The 12-byte MPEG layer 3 record: id 1, flags 2, block size 208, one frame
// per block, codec delay 1393.
std::vector<uint8_t> mp3_extra() {
  std::vector<uint8_t> extra;
  put16(extra, 1);
  put32(extra, 2);
  put16(extra, 208);
  put16(extra, 1);
  put16(extra, 1393);
  return extra;
}

uint16_t tag_of(const std::vector<uint8_t>& file) {
  return file.size() > 21 ? static_cast<uint16_t>(file[20] | file[21] << 8) : 0;
}

}  // namespace

TEST(SoundDecode, EveryFormatSoxHandlesDecodesAsSoxDoes) {
  Folder dir("decode");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sh(std::string("sox -R -D -n ") + c.make + " enc.wav " + test_signal))
        << "sox could not write the fixture";
    ASSERT_TRUE(sh("sox -D enc.wav -b 16 -e signed-integer -t raw ref.raw"));
    std::vector<int16_t> ref = as_s16(read("ref.raw"));
    ASSERT_GT(ref.size(), 1000u);
    EXPECT_EQ(tag_of(read("enc.wav")), c.tag);

    native_platform_reset();
    Voice v;
    ASSERT_EQ(wave_load(&v, "enc.wav"), 1);
    const auto* ours = reinterpret_cast<const int16_t*>(v.samples);
    size_t n = v.size / 2;
    // Block formats decode whole blocks, padding included; sox stops at the
    // count of its "fact" chunk.
    ASSERT_GE(n, ref.size());
    EXPECT_LT(n - ref.size(), 1024u * 2);
    int worst = 0;
    size_t first_bad = SIZE_MAX;
    for (size_t i = 0; i < ref.size(); ++i) {
      int d = std::abs(ours[i] - ref[i]);
      if (d > c.tolerance && first_bad == SIZE_MAX) first_bad = i;
      worst = std::max(worst, d);
    }
    EXPECT_LE(worst, c.tolerance) << "first difference at sample " << first_bad;
  }
}

// lame writes the MPEG data, libmpg123 decodes it; sox has no MP3 reader here,
// so the check is the signal itself: the right length and the same tone.
TEST(SoundDecode, MpegLayer3InAWaveFileDecodesToItsTone) {
  Folder dir("mp3");
  ASSERT_TRUE(sh("sox -R -D -n -r 22050 -c 1 -b 16 src.wav synth 1.0 sine 440 gain -6"));
  ASSERT_TRUE(sh("lame --quiet -t -m m --cbr -b 64 src.wav enc.mp3"));
  std::vector<uint8_t> mp3 = read("enc.mp3");
  write(dir.path("enc.wav"), wav(fmt_ex(fmt16(0x55, 1, 22050, 1, 0, 8000), mp3_extra()), mp3));

  native_platform_reset();
  Voice v;
  ASSERT_EQ(wave_load(&v, "enc.wav"), 1);
  const auto* s = reinterpret_cast<const int16_t*>(v.samples);
  size_t n = v.size / 2;
  EXPECT_GE(n, 22050u);
  EXPECT_LE(n, 22050u + 3 * 1152u);
  // A 440 Hz tone at -6 dB: past the codec delay, the level and the period.
  double energy = 0;
  int crossings = 0;
  for (size_t i = 4000; i < 18000; ++i) {
    energy += static_cast<double>(s[i]) * s[i];
    crossings += (s[i - 1] < 0) != (s[i] < 0);
  }
  double rms = std::sqrt(energy / 14000);
  EXPECT_NEAR(rms, 16384 / std::sqrt(2.0), 1500);
  EXPECT_NEAR(crossings, 2 * 440 * 14000 / 22050.0, 4);
}

// The stream's rate and channels must be the format's: the decoder is not
// let resample or remix a stream of another shape into the one asked for.
TEST(SoundDecode, MpegLayer3OfAnotherRateOrLayoutThanItsFormatFails) {
  Folder dir("mp3_shape");
  struct Shape {
    const char* name;
    uint32_t stream_rate;
    int stream_channels;
    uint32_t format_rate;
    uint16_t format_channels;
    bool loads;
  } shapes[] = {
      {"as its format says", 22050, 1, 22050, 1, true},
      {"twice the format's rate", 44100, 1, 22050, 1, false},
      {"half the format's rate", 22050, 1, 44100, 1, false},
      {"stereo in a mono format", 22050, 2, 22050, 1, false},
      {"mono in a stereo format", 22050, 1, 22050, 2, false},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(sh("sox -R -D -n -r " + std::to_string(s.stream_rate) + " -c " +
                   std::to_string(s.stream_channels) +
                   " -b 16 src.wav synth 0.5 sine 440 gain -6"));
    ASSERT_TRUE(sh(std::string("lame --quiet -t -m ") + (s.stream_channels == 1 ? "m" : "j") +
                   " --cbr -b 64 src.wav enc.mp3"));
    write(dir.path("enc.wav"),
          wav(fmt_ex(fmt16(0x55, s.format_channels, s.format_rate, 1, 0, 8000), mp3_extra()),
              read("enc.mp3")));
    native_platform_reset();
    Voice v;
    EXPECT_EQ(wave_load(&v, "enc.wav"), s.loads ? 1 : 0);
  }
}

// Blocks of random bits reach what an encoder's output rarely does: lags
// outside 40..120 (the last lag is kept), every grid and gain, sums that
// saturate in both filters. Runs of blocks of one repeated byte follow: every
// field at its largest (reflection coefficients at the ends of their range,
// the largest block maximum and gain), at its least, and alternating bits.
// sox (libgsm) decodes the same file.
TEST(SoundDecode, GsmBlocksOfRandomBitsDecodeAsSoxDoes) {
  Folder dir("gsm_random");
  std::vector<uint8_t> blocks(65 * 400);
  uint32_t x = 12345;
  for (uint8_t& b : blocks) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 23);
  }
  for (uint8_t fill : {0xFF, 0x00, 0xAA, 0x55, 0xFF, 0x7F, 0xFE})
    blocks.insert(blocks.end(), 65 * 6, fill);
  std::vector<uint8_t> extra;
  put16(extra, 320);
  write(dir.path("random.wav"), wav(fmt_ex(fmt16(0x31, 1, 8000, 65, 0, 1625), extra), blocks));
  ASSERT_TRUE(sh("sox -D random.wav -b 16 -e signed-integer -t raw ref.raw"));
  std::vector<int16_t> ref = as_s16(read("ref.raw"));
  ASSERT_EQ(ref.size(), blocks.size() / 65 * 320);

  native_platform_reset();
  Voice v;
  ASSERT_EQ(wave_load(&v, "random.wav"), 1);
  ASSERT_EQ(v.size, ref.size() * 2);
  std::vector<int16_t> ours(reinterpret_cast<const int16_t*>(v.samples),
                            reinterpret_cast<const int16_t*>(v.samples) + ref.size());
  size_t first_bad = 0;
  while (first_bad < ref.size() && ours[first_bad] == ref[first_bad]) ++first_bad;
  EXPECT_EQ(first_bad, ref.size()) << "first difference at sample " << first_bad;
}
