// Loading wave files into a voice: the reading steps, the conversion, and
// every failure leaving nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/native/control.h"
#include "sound/voice.h"
#include "tests/unit/sound_fixture.h"

using namespace fixture;

namespace {

struct Loaded {
  int32_t ok;
  PlatformWaveFormat format;
  std::vector<int16_t> samples;
  bool had_samples;
};

Loaded load(const std::vector<uint8_t>& bytes, const NativeFaults& faults = {}) {
  Folder dir("wave");
  write(dir.path("v.wav"), bytes);
  native_platform_reset();
  native_faults_set(faults);
  Voice v;
  Loaded r{wave_load(&v, "v.wav"), v.format, {}, v.samples != nullptr};
  if (v.samples) r.samples.assign(reinterpret_cast<int16_t*>(v.samples),
                                  reinterpret_cast<int16_t*>(v.samples) + v.size / 2);
  native_faults_set({});
  NativeResources left = native_resources();
  EXPECT_EQ(left.files, 0);
  EXPECT_EQ(left.streams, 0);
  EXPECT_EQ(left.prepared_headers, 0);
  return r;
}

std::vector<uint8_t> s16_bytes(const std::vector<int16_t>& s) {
  std::vector<uint8_t> b;
  for (int16_t x : s) put16(b, static_cast<uint16_t>(x));
  return b;
}

const std::vector<uint8_t> pcm16_mono = fmt16(1, 1, 22050, 2, 16);
const std::vector<uint8_t> some_samples = s16_bytes({1, -2, 300, -32768, 32767, 0});

}  // namespace

TEST(WaveLoad, PcmBecomesTheSameSamplesInTheTargetFormat) {
  Loaded r = load(wav(pcm16_mono, some_samples));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.samples, (std::vector<int16_t>{1, -2, 300, -32768, 32767, 0}));
  EXPECT_EQ(r.format.format_tag, wave_format_pcm);
  EXPECT_EQ(r.format.extra_size, 0);
}

TEST(WaveLoad, EightBitMono22050BecomesSixteenBitAtTheSameRate) {
  Loaded r = load(wav(fmt16(1, 1, 22050, 1, 8), {0, 128, 255, 1}));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.format.channels, 1);
  EXPECT_EQ(r.format.samples_per_sec, 22050u);
  EXPECT_EQ(r.format.bits_per_sample, 16);
  EXPECT_EQ(r.format.block_align, 2);
  EXPECT_EQ(r.format.avg_bytes_per_sec, 44100u);
  EXPECT_EQ(r.samples, (std::vector<int16_t>{-32768, 0, 32512, -32512}));
}

TEST(WaveLoad, PcmFmtChunkOf18BytesReadsOnlyItsFirst16) {
  // An extra size of 22 here would make a non-PCM reader take 22 more bytes.
  std::vector<uint8_t> fmt = pcm16_mono;
  put16(fmt, 22);
  Loaded r = load(wav(fmt, some_samples));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.samples.size(), 6u);
}

TEST(WaveLoad, TrailingPartialBlockIsIgnored) {
  std::vector<uint8_t> data = s16_bytes({10, 20, 30, 40, 50});  // 2.5 stereo frames
  Loaded r = load(wav(fmt16(1, 2, 22050, 4, 16), data));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.samples, (std::vector<int16_t>{10, 20, 30, 40}));
}

TEST(WaveLoad, ChunksBeforeTheFormatAndOddSizedChunksAreSkipped) {
  std::vector<uint8_t> file =
      riff({{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fmt ", pcm16_mono}, {"junk", {1, 2, 3}},
            {"data", some_samples}});
  Loaded r = load(file);
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.samples.size(), 6u);
}

TEST(WaveLoad, DataLongerThanTheBufferIsCopiedThroughRefills) {
  std::vector<int16_t> ramp(300000);  // several buffers' worth
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 7);
  Loaded r = load(wav(pcm16_mono, s16_bytes(ramp)));
  ASSERT_EQ(r.ok, 1);
  EXPECT_EQ(r.samples, ramp);
}

// Every way a file or the platform can fail: the voice stays unloaded with no
// samples, and load() checks no file, stream or header is left open.
struct Failing {
  const char* name;
  std::vector<uint8_t> bytes;
  NativeFaults faults = {};
};

std::vector<uint8_t> ima_fmt(uint16_t align, uint16_t samples_per_block, uint16_t channels = 1) {
  std::vector<uint8_t> extra;
  put16(extra, samples_per_block);
  return fmt_ex(fmt16(0x11, channels, 22050, align, 4, 11100), extra);
}

std::vector<uint8_t> ms_fmt(uint16_t align, uint16_t samples_per_block, uint16_t count,
                            uint16_t table_entries) {
  std::vector<uint8_t> extra;
  put16(extra, samples_per_block);
  put16(extra, count);
  for (int i = 0; i < table_entries; ++i) {
    put16(extra, 256);
    put16(extra, 0);
  }
  return fmt_ex(fmt16(0x02, 1, 22050, align, 4, 11100), extra);
}

std::vector<Failing> failing_cases() {
  std::vector<uint8_t> ok = wav(pcm16_mono, some_samples);
  std::vector<uint8_t> ima_block(256, 0);
  std::vector<uint8_t> bad_index = ima_block;
  bad_index[2] = 89;
  std::vector<uint8_t> ms_block(256, 0);
  ms_block[0] = 1;  // predictor 1 of a one-entry table
  put16(ms_block, 0);
  std::vector<uint8_t> gsm_extra;
  put16(gsm_extra, 320);
  NativeFaults refill;
  refill.file_advance_fail_from = 65536;
  std::vector<uint8_t> long_data(400000, 0);
  auto fault = [](bool NativeFaults::*f) {
    NativeFaults n;
    n.*f = true;
    return n;
  };
  return {
      {"not a RIFF file", std::vector<uint8_t>(64, 'x')},
      {"RIFF of another form", riff({{"fmt ", pcm16_mono}, {"data", some_samples}}, "AVI ")},
      {"RIFX byte order", riff({{"fmt ", pcm16_mono}, {"data", some_samples}}, "WAVE", "RIFX")},
      {"no fmt chunk", riff({{"data", some_samples}})},
      {"fmt chunk of 14 bytes at the end", riff({{"data", some_samples}, {"fmt ", {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0}}})},
      {"non-PCM fmt without its extra size", riff({{"fmt ", fmt16(6, 1, 8000, 1, 8)}})},
      {"extra size past the end of the file", riff({{"fmt ", fmt_ex(fmt16(0x11, 1, 22050, 256, 4), {0xF9})}}, "WAVE")},
      {"no data chunk", riff({{"fmt ", pcm16_mono}})},
      {"block alignment 0", wav(fmt16(1, 1, 22050, 0, 16), some_samples)},
      {"file shorter than its data chunk claims", riff({{"fmt ", pcm16_mono}, {"data", some_samples, 4000}})},
      {"data claimed far past the end", riff({{"fmt ", pcm16_mono}, {"data", some_samples, 0x7FFFFFF0}})},
      {"empty data", wav(pcm16_mono, {})},
      {"no channels", wav(fmt16(1, 0, 22050, 2, 16), some_samples)},
      {"block alignment that does not fit PCM", wav(fmt16(1, 1, 22050, 3, 16), some_samples)},
      {"PCM of 12 bits", wav(fmt16(1, 1, 22050, 2, 12), some_samples)},
      {"unknown format tag", wav(fmt_ex(fmt16(0x160, 1, 22050, 2, 16), {}), some_samples)},
      {"IMA ADPCM block shorter than its header", wav(ima_fmt(2, 1), ima_block)},
      {"IMA ADPCM samples per block past the block", wav(ima_fmt(256, 506), ima_block)},
      {"IMA ADPCM step index 89", wav(ima_fmt(256, 505), bad_index)},
      {"MS ADPCM block shorter than its header", wav(ms_fmt(6, 2, 1, 1), ms_block)},
      {"MS ADPCM coefficient table past its format", wav(ms_fmt(256, 500, 7, 1), ms_block)},
      {"MS ADPCM predictor index past its table", wav(ms_fmt(256, 500, 1, 1), ms_block)},
      {"GSM 6.10 with a rounded byte rate", wav(fmt_ex(fmt16(0x31, 1, 22050, 65, 0, 4479), gsm_extra), std::vector<uint8_t>(65, 0))},
      {"GSM 6.10 in stereo", wav(fmt_ex(fmt16(0x31, 2, 8000, 65, 0, 1625), gsm_extra), std::vector<uint8_t>(65, 0))},
      {"MPEG layer 3 with no MPEG audio", wav(fmt_ex(fmt16(0x55, 1, 22050, 1, 0, 4000), std::vector<uint8_t>(12, 0)), std::vector<uint8_t>(500, 0x55))},
      {"extensible of an unknown sub-format", wav(fmt_ex(fmt16(0xFFFE, 1, 22050, 2, 16), std::vector<uint8_t>(22, 0)), some_samples)},
      {"refill failing", wav(pcm16_mono, long_data), refill},
      {"I/O state not taken over", ok, fault(&NativeFaults::file_get_info)},
      {"I/O state not handed back", ok, fault(&NativeFaults::file_set_info)},
      {"conversion refused", ok, fault(&NativeFaults::convert_open)},
      {"conversion size refused", ok, fault(&NativeFaults::convert_size)},
      {"header not prepared", ok, fault(&NativeFaults::convert_prepare)},
      {"conversion failing", ok, fault(&NativeFaults::convert_run)},
  };
}

TEST(WaveLoad, EveryFailureLeavesTheVoiceUnloadedAndNothingOpen) {
  for (const Failing& c : failing_cases()) {
    SCOPED_TRACE(c.name);
    Loaded r = load(c.bytes, c.faults);
    EXPECT_EQ(r.ok, 0);
    EXPECT_FALSE(r.had_samples);
  }
}

TEST(WaveLoad, MissingFileFails) {
  Folder dir("missing");
  native_platform_reset();
  Voice v;
  EXPECT_EQ(wave_load(&v, "gauges\\KALVER\\none.wav"), 0);
  EXPECT_EQ(native_resources().files, 0);
}

TEST(WaveLoad, BackslashedRelativePathsResolveAgainstTheCurrentFolder) {
  Folder dir("paths");
  write(dir.path("gauges/KALVER/x.wav"), wav(pcm16_mono, some_samples));
  native_platform_reset();
  Voice v;
  EXPECT_EQ(wave_load(&v, "gauges\\KALVER\\x.wav"), 1);
  EXPECT_TRUE(platform_find_first_file("gauges\\KALVER\\x.wav"));
  EXPECT_TRUE(platform_find_first_file("gauges\\KALVER\\*.wav"));
  EXPECT_FALSE(platform_find_first_file("gauges\\KALVER\\X.WAV"));
}

// The ADPCM and GSM failures above differ from these by the one field named.
TEST(WaveLoad, ValidTwinsOfTheBlockFormatFailuresLoad) {
  std::vector<uint8_t> gsm_extra;
  put16(gsm_extra, 320);
  std::vector<uint8_t> ms_block(256, 0);
  put16(ms_block, 0);
  ms_block[1] = 16;  // delta 16
  struct Twin {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t samples;
  } twins[] = {
      {"IMA ADPCM", wav(ima_fmt(256, 505), std::vector<uint8_t>(512, 0)), 1010},
      {"IMA ADPCM stereo", wav(ima_fmt(512, 505, 2), std::vector<uint8_t>(512, 0)), 1010},
      {"MS ADPCM", wav(ms_fmt(256, 500, 1, 1), ms_block), 500},
      {"GSM 6.10", wav(fmt_ex(fmt16(0x31, 1, 22050, 65, 0, 4478), gsm_extra), std::vector<uint8_t>(130, 0)), 640},
  };
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.name);
    Loaded r = load(t.bytes);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.samples.size(), t.samples);
  }
}

// Codes that triple the delta at every step, from the largest delta a header
// holds: the decoder clips the samples and its arithmetic stays in range.
TEST(WaveLoad, MsAdpcmDeltaGrowingWithoutBoundStaysInRange) {
  std::vector<uint8_t> block(256, 0x88);  // code 8 everywhere: -8 × delta, adapt 768/256
  block[0] = 0;                            // predictor 0
  block[1] = 0xFF, block[2] = 0x7F;        // delta 32767
  block[3] = block[4] = block[5] = block[6] = 0;
  Loaded r = load(wav(ms_fmt(256, 500, 1, 1), block));
  ASSERT_EQ(r.ok, 1);
  ASSERT_EQ(r.samples.size(), 500u);
  EXPECT_EQ(r.samples[2], -32768);
  EXPECT_EQ(r.samples[499], -32768);
}

// Both header samples and both coefficients at -32768: each product is 2^30,
// their sum passes 32 bits. Taken wide, the prediction 2^23 clips.
TEST(WaveLoad, MsAdpcmPredictionOfTheLargestProductsClips) {
  std::vector<uint8_t> extra;
  put16(extra, 500);  // samples per block
  put16(extra, 1);    // one coefficient pair
  put16(extra, 0x8000);
  put16(extra, 0x8000);
  std::vector<uint8_t> block(256, 0);  // codes 0: the prediction alone
  block[0] = 0;                        // predictor 0
  block[1] = 16;                       // delta 16
  block[3] = 0x00, block[4] = 0x80;    // sample1 -32768
  block[5] = 0x00, block[6] = 0x80;    // sample2 -32768
  Loaded r = load(wav(fmt_ex(fmt16(0x02, 1, 22050, 256, 4, 11100), extra), block));
  ASSERT_EQ(r.ok, 1);
  ASSERT_EQ(r.samples.size(), 500u);
  EXPECT_EQ(r.samples[0], -32768);
  EXPECT_EQ(r.samples[1], -32768);
  EXPECT_EQ(r.samples[2], 32767);  // (2^30 + 2^30) >> 8
  EXPECT_EQ(r.samples[3], 128);    // (32767 · -32768 + 2^30) >> 8
}

namespace {

// The reason the sound device logs for the voice of the file at `path`, as
// module start loads it; empty when it loaded.
std::string failure_reason(const std::string& path) {
  native_platform_reset();
  native_window_set("Panel host", "FS98MAIN");
  sound_open();
  Voice* v = voice_load(path.c_str());
  std::string reason;
  for (const SoundEvent& e : native_sound_events())
    if (e.kind == SoundEvent::load_failed) reason = e.reason;
  voice_free(v);
  sound_close();
  EXPECT_EQ(native_resources().files, 0);
  return reason;
}

}  // namespace

// A FIFO named like a voice would block in open() for ever; a link to a
// device that never ends would be walked for ever; a folder is no file.
TEST(WaveLoad, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  Folder dir("not_regular");
  ASSERT_TRUE(sh("mkfifo fifo.wav"));
  std::filesystem::create_symlink("/dev/zero", "zero.wav");
  std::filesystem::create_symlink("/dev/urandom", "urandom.wav");
  std::filesystem::create_directory("folder.wav");
  for (const char* name : {"fifo.wav", "zero.wav", "urandom.wav", "folder.wav"}) {
    SCOPED_TRACE(name);
    std::string reason =
        returns_within(20, std::string("loading ") + name, [&] { return failure_reason(name); });
    EXPECT_EQ(reason, "not a regular file");
  }
}

// What a file claims is held against what it has before a block is sized
// by it: a tiny file claiming a 4 GiB data chunk allocates nothing for it.
// A RIFF form's own claim is only a bound (streamed files leave it at its
// largest), and its chunks are walked within the file.
TEST(WaveLoad, ClaimedSizesAreHeldAgainstTheBytesTheFileHas) {
  Folder dir("claims");
  write(dir.path("data.wav"), riff({{"fmt ", pcm16_mono}, {"data", some_samples, 0xFFFFFFFE}}));
  EXPECT_EQ(failure_reason("data.wav"),
            "the \"data\" chunk claims 4294967294 bytes, the file holds 12 after its header");
  write(dir.path("fmt.wav"), riff({{"fmt ", pcm16_mono, 0x7FFFFFFF}}));
  EXPECT_EQ(failure_reason("fmt.wav"),
            "the \"fmt \" chunk claims 2147483647 bytes, the file holds 16 after its header");

  std::vector<uint8_t> streamed = wav(pcm16_mono, some_samples);
  streamed[4] = streamed[5] = streamed[6] = streamed[7] = 0xFF;
  write(dir.path("streamed.wav"), streamed);
  EXPECT_EQ(failure_reason("streamed.wav"), "");
  Loaded r = load(streamed);
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.samples.size(), 6u);
}

// A 4 GiB file (sparse: it takes no disk) costs what is looked at, not its
// size: not RIFF from its first bytes, or a data chunk that no sound buffer
// could hold, is refused before the rest is read or a block allocated.
TEST(WaveLoad, AHugeFileIsRefusedWithoutReadingItWhole) {
  Folder dir("huge");
  constexpr uint64_t four_gib = uint64_t{4} << 30;
  write(dir.path("zeros.wav"), {});
  std::filesystem::resize_file(dir.path("zeros.wav"), four_gib);
  write(dir.path("pcm.wav"), riff({{"fmt ", pcm16_mono}, {"data", {}, 0xFFFFFF00}}));
  std::filesystem::resize_file(dir.path("pcm.wav"), four_gib);

  const uint64_t before = peak_resident_bytes();
  EXPECT_EQ(failure_reason("zeros.wav"), "not a RIFF WAVE file");
  EXPECT_EQ(failure_reason("pcm.wav"), "unreadable");  // the loader's own ceiling
  EXPECT_LT(peak_resident_bytes() - before, uint64_t{64} << 20);
}

// The converter knows the exact size of every format but MPEG: one past the
// largest sound buffer is refused when asked, before anything is allocated.
TEST(WaveLoad, AConvertedSizePastTheLargestBufferIsRefused) {
  native_platform_reset();
  PlatformWaveFormat source{1, 1, 22050, 22050, 1, 8, 0};  // 8-bit PCM: twice its size
  PlatformWaveFormat target{1, 1, 22050, 44100, 2, 16, 0};
  PlatformStream s = nullptr;
  ASSERT_EQ(platform_convert_open(&s, &source, &target, 0), platform_ok);
  uint32_t bytes = 0;
  EXPECT_EQ(platform_convert_size(s, platform_buffer_bytes_max / 2, &bytes, platform_size_by_source),
            platform_ok);
  EXPECT_EQ(bytes, platform_buffer_bytes_max - 1);
  EXPECT_NE(platform_convert_size(s, platform_buffer_bytes_max / 2 + 1, &bytes,
                                  platform_size_by_source),
            platform_ok);
  EXPECT_EQ(platform_convert_close(s, 0), platform_ok);
}
