// The native sound device as the module calls it: devices on the host's main
// window, static secondary buffers filled through a lock, volume, play, stop
// and positions. Every call first brings the mix up to the clock, and logs
// what the module asked (a buffer's events name its kept label: a call copies
// no string).
#include <algorithm>
#include <cmath>

#include "platform/native/control.h"
#include "platform/native/faults.h"
#include "platform/native/mixer.h"
#include "platform/native/sound_log.h"
#include "platform/native/window.h"
#include "platform/platform.h"

namespace {

// Devices and buffers are heap objects linked both ways: a device lists its buffers, each buffer
// points back to its device, and the devices sit in a list shared through native::devices(). A
// buffer can be made once its device has a cooperative level, is filled between lock and unlock,
// and is then played. Refused creations and injected faults leave a reason with the sound log's
// load in progress, which unlock ends as loaded. The counts in native::resources() go up and down
// with creation and release.
constexpr PlatformResult err_invalid = static_cast<PlatformResult>(0x80070057);  // E_INVALIDARG
constexpr PlatformResult err_no_driver = static_cast<PlatformResult>(0x88780078);
constexpr PlatformResult err_bad_format = static_cast<PlatformResult>(0x88780064);

// Called before a state change, so that the time already past is mixed with the old state and the
// change counts from now on.
void catch_up() { native::mix_to(platform_clock_ms()); }

// Turns hundredths of a decibel into a linear factor: 0 gives 1.0, -2000 gives 0.1 and -10000
// gives 0.00001, which is tiny but not zero.
float gain_for(int32_t volume) { return std::pow(10.0f, static_cast<float>(volume) / 2000.0f); }

}  // namespace

// ---- The host's controls ----

std::vector<NativeBufferView> native_buffers(bool with_data) {
  catch_up();
  std::vector<NativeBufferView> out;
  for (auto* d : native::devices())
    for (auto* b : d->buffers) {
      NativeBufferView v;
      v.label = b->label;
      v.channels = b->format.channels;
      v.rate = b->format.samples_per_sec;
      v.bits = b->format.bits_per_sample;
      v.bytes = static_cast<uint32_t>(b->data.size());
      v.playing = b->playing;
      v.looping = b->looping;
      v.position = b->position_bytes();
      v.volume = b->volume;
      // Without `with_data` the samples stay empty, while `bytes` still tells their size.
      if (with_data) v.data.assign(b->data.begin(), b->data.end());
      out.push_back(std::move(v));
    }
  return out;
}

bool native_record_start(const std::string& path) {
  native_record_stop();
  // The clock may have moved while the old recording closed; mixing up to now first keeps that
  // span out of the new one.
  catch_up();
  return native::record_open(path);
}

bool native_record_stop() {
  // Mixes up to now while the recording is still open, so that its last stretch is included.
  catch_up();
  return native::record_close();
}

const std::string& native_record_error() { return native::record_error(); }

// ---- What the module calls ----

PlatformResult platform_sound_create(PlatformSoundDevice* out) {
  if (out == nullptr) return err_invalid;
  *out = nullptr;
  if (native::faults().sound_create) return err_no_driver;
  catch_up();
  *out = new PlatformSoundDeviceTag;
  native::devices().push_back(*out);
  ++native::resources().devices;
  return platform_ok;
}

PlatformResult platform_sound_set_cooperative_level(PlatformSoundDevice d, PlatformWindow w,
                                                    uint32_t level) {
  // The null test on `w` is needed besides the comparison: main_window() is null when no window is
  // registered, and a null `w` would then match.
  if (d == nullptr || w == nullptr || w != native::main_window() || level < 1 || level > 3)
    return err_invalid;
  if (native::faults().cooperative_level) return err_invalid;
  // The level itself is not kept; this flag is what platform_buffer_create asks for.
  d->cooperative = true;
  return platform_ok;
}

void platform_sound_release(PlatformSoundDevice d) {
  if (d == nullptr) return;
  // Settled first, so that a load still in progress is logged as failed ahead of the released
  // events. The loop below ends because each platform_buffer_release takes its buffer out of
  // `d->buffers`.
  native::load_settle();
  while (!d->buffers.empty()) platform_buffer_release(d->buffers.back());
  auto& list = native::devices();
  list.erase(std::remove(list.begin(), list.end(), d), list.end());
  delete d;
  --native::resources().devices;
}

PlatformResult platform_buffer_create(PlatformSoundDevice d, const PlatformBufferDesc* desc,
                                      PlatformSoundBuffer* out, const char* label) {
  if (out == nullptr) return err_invalid;
  *out = nullptr;
  // The log keeps only the first reason given for a load, and ignores it when no load is in
  // progress.
  auto fail = [&](PlatformResult r, const char* reason) {
    native::load_failure(reason);
    return r;
  };
  if (d == nullptr || desc == nullptr || desc->size != platform_buffer_desc_early_size ||
      desc->format == nullptr)
    return fail(err_invalid, "buffer description refused");
  if (!d->cooperative) return fail(err_invalid, "no cooperative level set");
  const PlatformWaveFormat& f = *desc->format;
  // The block must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
  if (f.format_tag != wave_format_pcm || (f.bits_per_sample != 8 && f.bits_per_sample != 16) ||
      f.channels < 1 || f.channels > 2 || f.block_align != f.channels * f.bits_per_sample / 8 ||
      f.samples_per_sec < 100 || f.samples_per_sec > 200000)
    return fail(err_bad_format, "buffer format refused");
  if (desc->buffer_bytes < platform_buffer_bytes_min ||
      desc->buffer_bytes > platform_buffer_bytes_max)
    return fail(err_invalid, "buffer size out of range");
  if (native::faults().buffer_create) return fail(err_invalid, "buffer creation failed (fault)");
  catch_up();
  auto* b = new PlatformSoundBufferTag;
  b->device = d;
  b->label = label != nullptr ? label : "";
  // Events hold this pointer instead of a copy, and it stays valid after the buffer is deleted.
  b->kept_label = native::keep_label(b->label);
  b->format = f;
  b->data.resize(desc->buffer_bytes);  // zeroes, 16-bit silence
  // 8-bit PCM is unsigned, so its silence is the midpoint 0x80, not zero.
  if (f.bits_per_sample == 8) std::fill(b->data.begin(), b->data.end(), uint8_t{0x80});
  // Whole frames only: 10 bytes at 4 a frame count as 2.
  b->frames = desc->buffer_bytes / f.block_align;
  d->buffers.push_back(b);
  ++native::resources().buffers;
  *out = b;
  return platform_ok;
}

PlatformResult platform_buffer_lock(PlatformSoundBuffer b, uint32_t offset, uint32_t bytes,
                                    void** region1, uint32_t* length1, void** region2,
                                    uint32_t* length2, uint32_t flags) {
  if (b == nullptr || region1 == nullptr || length1 == nullptr || flags != 0 || b->locked)
    return err_invalid;
  const auto size = static_cast<uint32_t>(b->data.size());
  if (offset >= size || bytes == 0 || bytes > size) return err_invalid;
  if (native::faults().buffer_lock) {
    native::load_failure("buffer lock failed (fault)");
    return err_invalid;
  }
  // The first region stops at the buffer's end: 50 bytes from offset 80 of 100 give 20 here, and
  // the other 30 wrap to the start.
  uint32_t first = std::min(bytes, size - offset);
  // The fault splits a request that would fit in one region, 51 bytes into 25 and 26; at least 2
  // bytes are needed for neither part to be empty.
  if (native::faults().lock_in_two_regions && first == bytes && bytes >= 2) first = bytes / 2;
  *region1 = b->data.data() + offset;
  *length1 = first;
  void* second = nullptr;
  uint32_t second_length = 0;
  if (first < bytes) {
    // A split made by the fault goes on right after the first region; a real wrap has offset +
    // first == size and starts over at the beginning.
    second = offset + first < size ? b->data.data() + offset + first : b->data.data();
    second_length = bytes - first;
  }
  if (region2 != nullptr) *region2 = second;
  if (length2 != nullptr) *length2 = second_length;
  // Refused before `locked` is set, so no unlock is owed.
  if (second != nullptr && region2 == nullptr) return err_invalid;
  b->locked = true;
  return platform_ok;
}

PlatformResult platform_buffer_unlock(PlatformSoundBuffer b, void*, uint32_t, void*, uint32_t) {
  // The regions and lengths passed in are ignored; the load is reported with the whole buffer's
  // size.
  if (b == nullptr || !b->locked) return err_invalid;
  b->locked = false;
  // Filled: the load this buffer was made for has succeeded.
  native::load_filled(b->label, static_cast<uint32_t>(b->data.size()));
  return platform_ok;
}

PlatformResult platform_buffer_set_volume(PlatformSoundBuffer b, int32_t volume) {
  if (b == nullptr) return err_invalid;
  catch_up();
  bool refused = volume > platform_volume_max || volume < platform_volume_min;
  native::BufferEvent e{SoundEvent::volume_set, b->kept_label};
  e.volume = volume;
  e.refused = refused;
  native::log(e);
  // Kept even when refused, so after a refused -10001 the next play event reports -10001 while the
  // volume and gain stay as they were.
  b->volume_asked = volume;
  if (refused) return err_invalid;
  b->volume = volume;
  b->gain = gain_for(volume);
  return platform_ok;
}

PlatformResult platform_buffer_play(PlatformSoundBuffer b, uint32_t flags) {
  if (b == nullptr) return err_invalid;
  catch_up();
  native::BufferEvent e{SoundEvent::play, b->kept_label};
  e.flags = flags;
  e.level = b->volume_asked;
  native::log(e);
  b->playing = true;
  // Taken anew at each call: playing a looping buffer without the flag makes it play once. The
  // position is left alone.
  b->looping = (flags & platform_play_looping) != 0;
  return platform_ok;
}

PlatformResult platform_buffer_stop(PlatformSoundBuffer b) {
  if (b == nullptr) return err_invalid;
  catch_up();
  native::log(native::BufferEvent{SoundEvent::stop, b->kept_label});
  b->playing = false;
  return platform_ok;
}

PlatformResult platform_buffer_set_position(PlatformSoundBuffer b, uint32_t position) {
  if (b == nullptr || position > b->data.size()) return err_invalid;
  catch_up();
  b->set_position_bytes(position);
  return platform_ok;
}

PlatformResult platform_buffer_get_position(PlatformSoundBuffer b, uint32_t* play,
                                            uint32_t* write) {
  if (b == nullptr) return err_invalid;
  catch_up();
  uint32_t p = b->position_bytes();
  if (play != nullptr) *play = p;
  if (write != nullptr) *write = p;
  return platform_ok;
}

// The looping bit is given only together with the playing bit, since stop leaves `looping` set.
PlatformResult platform_buffer_get_status(PlatformSoundBuffer b, uint32_t* status) {
  if (b == nullptr || status == nullptr) return err_invalid;
  catch_up();
  *status = (b->playing ? platform_status_playing : 0) |
            (b->playing && b->looping ? platform_status_looping : 0);
  return platform_ok;
}

void platform_buffer_release(PlatformSoundBuffer b) {
  if (b == nullptr) return;
  catch_up();
  // Logged while the buffer still exists, as its label pointer is read from it; the device's list
  // must drop the buffer before the delete.
  native::log(native::BufferEvent{SoundEvent::released, b->kept_label});
  auto& list = b->device->buffers;
  list.erase(std::remove(list.begin(), list.end(), b), list.end());
  delete b;
  --native::resources().buffers;
}
