// The thirteen voices on the native sound device: start-up and shut-down,
// the window lookup, failures of the device and buffers, play and stop.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/voices.h"
#include "platform/native/control.h"
#include "sound/voice.h"
#include "tests/unit/sound_fixture.h"

using namespace fixture;

namespace {

// The order is the load order. Tests pair entry i with voice_files[i], with the i-th loaded event
// and with the i-th native buffer, so an entry moved here breaks them. Each entry is the address
// of a global handle, not its value, so the table sees whatever module start and shutdown store
// there later.
Voice** const handles[13] = {&voice_fan,           &voice_dc_gen,       &voice_ap_warn,
                             &voice_cs,            &voice_pullup,       &voice_terrain,
                             &voice_too_low_terrain, &voice_too_low_gear, &voice_too_low_flap,
                             &voice_sink_rate,     &voice_glide_slope,  &voice_tcas,
                             &voice_alt};

// Picks one kind out of the log in logged order. The events are copied out, so a result stays
// usable after native_sound_events_clear().
std::vector<SoundEvent> events_of(SoundEvent::Kind k) {
  std::vector<SoundEvent> out;
  for (const SoundEvent& e : native_sound_events())
    if (e.kind == k) out.push_back(e);
  return out;
}

int none_count() {
  int n = 0;
  for (Voice** h : handles) n += *h == nullptr;
  return n;
}

// Shuts the module down and checks that no device, buffer, file or stream remains. Injected faults
// are lifted only at the end, so shutdown runs under the same faults as the test, and the next
// start_module() in a loop does not inherit them.
void finish_and_expect_nothing_left() {
  module_deinit();
  EXPECT_EQ(sound_device, nullptr);
  NativeResources r = native_resources();
  EXPECT_EQ(r.devices, 0);
  EXPECT_EQ(r.buffers, 0);
  EXPECT_EQ(r.files, 0);
  EXPECT_EQ(r.streams, 0);
  native_faults_set({});
}

// The play position in bytes, not in sample frames. The voice must have a buffer, so this is not
// for silent or missing voices.
uint32_t position_of(Voice* v) {
  uint32_t p = 0;
  platform_buffer_get_position(v->buffer, &p, nullptr);
  return p;
}

// The status bits of the voice's buffer; 0 means it is neither playing nor looping.
uint32_t status_of(Voice* v) {
  uint32_t s = 0;
  platform_buffer_get_status(v->buffer, &s);
  return s;
}

}  // namespace

TEST(Voices, AllThirteenLoadInOrderAndAreFreedInOrder) {
  SimFolder dir("voices");
  start_module();
  ASSERT_NE(sound_device, nullptr);
  auto loaded = events_of(SoundEvent::loaded);
  ASSERT_EQ(loaded.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    ASSERT_NE(*handles[i], nullptr);
    EXPECT_EQ((*handles[i])->loaded, 1);
    EXPECT_NE((*handles[i])->buffer, nullptr);
    EXPECT_EQ((*handles[i])->format.bits_per_sample, 16);
    EXPECT_EQ((*handles[i])->buffer_description.size, 20u);
    EXPECT_EQ((*handles[i])->buffer_description.flags, 0x100E2u);
    EXPECT_EQ((*handles[i])->buffer_description.buffer_bytes, (*handles[i])->size);
    // A loaded event's label goes through voice_name_for_label() to give the voice's name, while
    // the released events below are compared with the file path directly.
    EXPECT_STREQ(voice_name_for_label(loaded[i].label), voice_files[i].name);
  }
  native_sound_events_clear();
  module_deinit();
  auto released = events_of(SoundEvent::released);
  ASSERT_EQ(released.size(), 13u);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(released[i].label, voice_files[i].file);
  EXPECT_EQ(none_count(), 13);
  // The module is already shut down here, so module_deinit() runs a second time and must cope with
  // handles that are already null.
  finish_and_expect_nothing_left();
}

// The first three rows offer no window that matches; the last two offer the right one and fail at
// a later step, creating the device or setting its cooperative level. Both ways must end with the
// same thirteen events.
TEST(Voices, NoSoundDeviceGivesThirteenEmptyHandles) {
  SimFolder dir("voices");
  struct {
    const char* name;
    const char* title;
    const char* class_name;
    NativeFaults faults;
  } rows[] = {
      {"no window", nullptr, nullptr, {}},
      {"a window of another class", "Panel host", "OTHERCLASS", {}},
      {"a title almost the simulator's", "Microsoft Flight Simulator 2000 ", "X", {}},
      {"device creation failing", host_window_title, host_window_class, {.sound_create = true}},
      {"cooperative level refused", host_window_title, host_window_class, {.cooperative_level = true}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    start_module(row.title, row.class_name, row.faults);
    EXPECT_EQ(sound_device, nullptr);
    EXPECT_EQ(none_count(), 13);
    for (const SoundEvent& e : native_sound_events()) {
      EXPECT_EQ(e.kind, SoundEvent::load_failed);
      EXPECT_EQ(e.reason, "no sound device");
      EXPECT_FALSE(e.voice_made);
    }
    // The loop above would also pass on an empty log, so the count is checked too.
    EXPECT_EQ(native_sound_events().size(), 13u);
    // Emptied before shutdown, so that anything logged afterwards could only come from releasing
    // voices that were never made.
    native_sound_events_clear();
    finish_and_expect_nothing_left();
    EXPECT_TRUE(native_sound_events().empty());  // nothing to release
  }
}

// Each row matches by one criterion alone: the title with a foreign class, then each of the two
// classes with an empty or unrelated title.
TEST(Voices, TheWindowIsFoundByTitleOrEitherClass) {
  SimFolder dir("voices");
  struct {
    const char* title;
    const char* class_name;
  } rows[] = {{"Microsoft Flight Simulator 2000", "ANY"},
              {"", "FS98MAIN"},
              {"Anything", "MSCFSMAIN"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.class_name);
    start_module(row.title, row.class_name);
    EXPECT_NE(sound_device, nullptr);
    EXPECT_EQ(none_count(), 0);
    finish_and_expect_nothing_left();
  }
}

TEST(Voices, NoWaveFilesLeavesEveryHandleNoneAndPlayAndStopDoNothing) {
  Folder dir("nowaves");
  start_module();
  EXPECT_NE(sound_device, nullptr);
  EXPECT_EQ(none_count(), 13);
  for (const SoundEvent& e : native_sound_events()) EXPECT_EQ(e.reason, "no such file");
  native_sound_events_clear();
  // The handles are null here, so play, stop and free must each accept a null voice and log
  // nothing.
  for (int frame = 0; frame < 10; ++frame) {
    voice_play(voice_fan, 50, 1);
    voice_play(voice_dc_gen, 50, 1);
    voice_stop(voice_fan);
    voice_stop(voice_dc_gen);
    voice_free(nullptr);
  }
  EXPECT_TRUE(native_sound_events().empty());
  finish_and_expect_nothing_left();
}

TEST(Voices, AnUnreadableFileGivesASilentVoice) {
  Folder dir("unreadable");
  // Only this one file exists. The other twelve voices fail as missing and get no handle, while
  // this one gets a handle without samples or buffer.
  write(dir.path("gauges/KALVER/CS.wav"), std::vector<uint8_t>(100, 'x'));
  start_module();
  ASSERT_NE(voice_cs, nullptr);
  EXPECT_EQ(voice_cs->loaded, 0);
  EXPECT_EQ(voice_cs->samples, nullptr);
  EXPECT_EQ(voice_cs->buffer, nullptr);
  auto failed = events_of(SoundEvent::load_failed);
  ASSERT_EQ(failed.size(), 13u);
  // Index 3 is the place of voice_cs in the load order, as in handles.
  EXPECT_TRUE(failed[3].voice_made);
  EXPECT_EQ(failed[3].reason, "not a RIFF WAVE file");
  native_sound_events_clear();
  voice_play(voice_cs, 100, 0);
  voice_stop(voice_cs);
  EXPECT_TRUE(native_sound_events().empty());
  finish_and_expect_nothing_left();
}

// The file is read before the buffer is made, so a failure at the buffer leaves loaded at 1 and
// only the buffer null.
TEST(Voices, BufferFailuresGiveSilentVoicesWithTheirSamples) {
  SimFolder dir("voices");
  for (NativeFaults f : {NativeFaults{.buffer_create = true}, NativeFaults{.buffer_lock = true}}) {
    start_module(host_window_title, host_window_class, f);
    EXPECT_EQ(none_count(), 0);
    // With the lock fault a buffer exists before the failure, so it has to be released at once and
    // not left until shutdown.
    EXPECT_EQ(native_resources().buffers, 0);
    for (Voice** h : handles) {
      EXPECT_EQ((*h)->loaded, 1);
      EXPECT_EQ((*h)->buffer, nullptr);
    }
    auto failed = events_of(SoundEvent::load_failed);
    EXPECT_EQ(failed.size(), 13u);
    for (const SoundEvent& e : failed) EXPECT_TRUE(e.voice_made);
    EXPECT_TRUE(events_of(SoundEvent::loaded).empty());
    native_sound_events_clear();
    voice_play(voice_tcas, 100, 0);
    voice_stop(voice_fan);
    EXPECT_TRUE(native_sound_events().empty());
    finish_and_expect_nothing_left();
  }
}

TEST(Voices, ALockInTwoRegionsFillsBothWithTheSamples) {
  SimFolder dir("voices");
  start_module(host_window_title, host_window_class, {.lock_in_two_regions = true});
  std::vector<NativeBufferView> buffers = native_buffers(true);
  ASSERT_EQ(buffers.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    Voice* v = *handles[i];
    // The sizes must agree first, because std::equal reads as many bytes from v->samples as the
    // buffer's data holds.
    ASSERT_EQ(buffers[i].data.size(), v->size);
    EXPECT_TRUE(std::equal(buffers[i].data.begin(), buffers[i].data.end(), v->samples))
        << voice_files[i].name;
  }
  finish_and_expect_nothing_left();
}

TEST(Voices, PlayHandsTheLevelToTheVolumeUnchangedAndPlaysOnceOrLooping) {
  SimFolder dir("voices");
  start_module();
  native_sound_events_clear();
  voice_play(voice_fan, 50, 1);
  voice_play(voice_pullup, 85, 0);
  // The loop argument counts as a truth value: 7 gives play flag 1, just as 1 does.
  voice_play(voice_tcas, 0, 7);
  const auto& e = native_sound_events();
  ASSERT_EQ(e.size(), 6u);
  struct {
    int32_t volume;
    bool refused;
    uint32_t flags;
  } expected[] = {{50, true, 1}, {85, true, 0}, {0, false, 1}};
  // Each play logs two events, the volume and then the play, so call i sits at 2i and 2i + 1.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e[2 * i].kind, SoundEvent::volume_set);
    EXPECT_EQ(e[2 * i].volume, expected[i].volume);
    EXPECT_EQ(e[2 * i].refused, expected[i].refused);
    EXPECT_EQ(e[2 * i + 1].kind, SoundEvent::play);
    EXPECT_EQ(e[2 * i + 1].flags, expected[i].flags);
  }
  // Refused volumes leave the buffer at full volume.
  for (const NativeBufferView& b : native_buffers()) EXPECT_EQ(b.volume, 0);
  finish_and_expect_nothing_left();
}

TEST(Voices, ALoopingVoicePlayedAtEveryFrameKeepsGoing) {
  SimFolder dir("voices");
  start_module();
  const uint32_t loop_bytes = voice_dc_gen->size;  // 1 s at 22050 Hz
  uint64_t travelled = 0;
  uint32_t last = 0;
  for (int frame = 0; frame < 200; ++frame) {  // 3.2 s of 16 ms frames
    voice_play(voice_dc_gen, 50, 1);
    native_clock_advance(16);
    uint32_t p = position_of(voice_dc_gen);
    // Adding loop_bytes first keeps the unsigned difference from going below zero at the seam:
    // from 43900 to 500 in a 44100 byte loop gives 700. This holds while a frame is shorter than
    // the loop. Were the loop restarted at every play, the position would be about the same each
    // frame and the total would stay near 700 instead of 141120.
    travelled += (p + loop_bytes - last) % loop_bytes;
    last = p;
    EXPECT_EQ(status_of(voice_dc_gen), platform_status_playing | platform_status_looping);
  }
  // 3.2 s at 22050 frames of 2 bytes, to within one mix frame's rounding.
  EXPECT_NEAR(static_cast<double>(travelled), 3.2 * 22050 * 2, 4);
  finish_and_expect_nothing_left();
}

TEST(Voices, StopRewindsSoTheNextPlayStartsFromTheBeginning) {
  SimFolder dir("voices");
  start_module();
  voice_play(voice_fan, 50, 1);
  native_clock_advance(300);
  EXPECT_GT(position_of(voice_fan), 0u);
  voice_stop(voice_fan);
  EXPECT_EQ(position_of(voice_fan), 0u);
  EXPECT_EQ(status_of(voice_fan), 0u);
  // The clock runs on while the voice is stopped; the position must not follow it.
  native_clock_advance(100);
  EXPECT_EQ(position_of(voice_fan), 0u);
  voice_play(voice_fan, 50, 1);
  native_clock_advance(100);
  // 100 ms at 22050 Hz is 2205 frames of 2 bytes, or 4410. Without the rewind, the 300 ms played
  // earlier would be added.
  EXPECT_NEAR(position_of(voice_fan), 2205u * 2, 2);
  finish_and_expect_nothing_left();
}

TEST(Voices, ACallOutRepeatedGoesOnUntilItsEndThenStartsAgain) {
  SimFolder dir("voices");
  start_module();
  const double length_ms = 1000.0 * voice_pullup->size / voice_pullup->format.avg_bytes_per_sec;
  voice_play(voice_pullup, 85, 0);
  native_clock_advance(200);
  uint32_t before = position_of(voice_pullup);
  voice_play(voice_pullup, 85, 0);  // still sounding: undisturbed
  EXPECT_EQ(position_of(voice_pullup), before);
  // 200 ms have already sounded, so advancing by the full length goes about 200 ms past the end,
  // and the fraction lost in the cast does not matter.
  native_clock_advance(static_cast<uint32_t>(length_ms));  // past its end
  EXPECT_EQ(status_of(voice_pullup), 0u);
  EXPECT_EQ(position_of(voice_pullup), 0u);
  voice_play(voice_pullup, 85, 0);
  native_clock_advance(100);
  EXPECT_NEAR(position_of(voice_pullup), 2205u * 2, 2);
  finish_and_expect_nothing_left();
}
