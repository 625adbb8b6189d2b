// The native sound device: the host's main window, a software mixer of static
// secondary buffers that advances with the platform clock, an optional WAV
// recording of the mix, and the log of what the module asked.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/native/internal.h"
#include "platform/platform.h"

namespace {

// Keeps sound devices and their buffers and turns elapsed clock time into mixed frames. Calls that
// start, stop or change playback first bring the mix up to the clock, so what came before is
// rendered with the old state and the change applies from there. The mixer walks the shared device
// list, writing frames to the WAV file while one is open and otherwise only moving positions on.
// Alongside runs a log: a load begun by a file search stays pending until a buffer of its label is
// unlocked, which logs success, or until something settles it as failed.
constexpr PlatformResult err_invalid = static_cast<PlatformResult>(0x80070057);  // E_INVALIDARG
constexpr PlatformResult err_no_driver = static_cast<PlatformResult>(0x88780078);
constexpr PlatformResult err_bad_format = static_cast<PlatformResult>(0x88780064);
// Keeps a buffer below 2^28 frames, so a frame count shifted into 32.32 fits 64 bits.
constexpr uint32_t max_buffer_bytes = 0x0FFFFFFF;
// One frame of the widest accepted format, 16-bit stereo, so a created buffer has at least one
// frame.
constexpr uint32_t min_buffer_bytes = 4;

// 32.32 fixed point positions and steps, in source frames.
constexpr int frac_bits = 32;
constexpr uint64_t frac_one = uint64_t{1} << frac_bits;

struct Window {
  std::string title, class_name;
};
std::optional<Window> main_window;
// An opaque token, only compared and never read through here. It is the address of the optional
// itself, so it stays the same when the window is set again.
PlatformWindowTag* const window_handle = reinterpret_cast<PlatformWindowTag*>(&main_window);

std::vector<SoundEvent> events;
NativeFaults active_faults;
NativeResources counts;

// At most one load is pending. The label ties it to its buffer, and `opened` is reported as
// voice_made if the load fails.
struct PendingLoad {
  std::string label;
  std::string format;
  std::string reason;
  bool opened = false;
};
std::optional<PendingLoad> pending;

void log(SoundEvent e) {
  e.clock_ms = platform_clock_ms();
  events.push_back(std::move(e));
}

}  // namespace

struct PlatformSoundDeviceTag {
  std::vector<PlatformSoundBufferTag*> buffers;
  bool cooperative = false;
};

struct PlatformSoundBufferTag {
  PlatformSoundDeviceTag* device = nullptr;
  std::string label;
  PlatformWaveFormat format{};
  std::vector<uint8_t> data;
  uint32_t frames = 0;
  bool locked = false;
  bool playing = false;
  bool looping = false;
  uint64_t position = 0;  // 32.32 frames
  int32_t volume = 0;
  float gain = 1.0f;

  // One channel's sample at a frame; stereo buffers give each channel, mono
  // both. Past the end: the start again when looping, else silence.
  float sample(uint32_t frame, int channel) const {
    // Interpolation asks for at most one frame past the last, so a single subtraction is enough to
    // wrap.
    if (frame >= frames) {
      if (!looping) return 0.0f;
      frame -= frames;
    }
    int c = format.channels == 1 ? 0 : channel;
    // 8-bit samples are unsigned around 128 and are scaled to the 16-bit range: 0 gives -32768,
    // 128 gives 0, 255 gives 32512.
    if (format.bits_per_sample == 8)
      return static_cast<float>((data[size_t{frame} * format.channels + c] - 128) * 256);
    int16_t v;
    // Copied out because the bytes are not an int16_t object to read through a cast pointer.
    std::memcpy(&v, &data[(size_t{frame} * format.channels + c) * 2], 2);
    return v;
  }

  // Source frames per mix frame: a buffer at half the mix rate steps by 0x80000000, half a frame.
  uint64_t step() const { return (uint64_t{format.samples_per_sec} << frac_bits) / native_mix_rate; }
  uint64_t end() const { return uint64_t{frames} << frac_bits; }

  // Moves on by `n` mix frames, adding into `mix` (stereo) when given. A
  // buffer played once stops at its end with its position back at 0.
  void advance(float* mix, uint64_t n) {
    if (!playing || frames == 0) return;
    const uint64_t s = step();
    if (mix == nullptr) {
      // Skips in one go. A looping buffer may pass its end several times, hence the remainder:
      // with 100 frames, from 90 on by 250 gives 340, which lands on 40.
      uint64_t to = position + n * s;
      if (to < end()) position = to;
      else if (looping) position = to % end();
      else playing = false, position = 0;
      return;
    }
    for (uint64_t i = 0; i < n; ++i) {
      auto frame = static_cast<uint32_t>(position >> frac_bits);
      float t = static_cast<float>(position & (frac_one - 1)) / static_cast<float>(frac_one);
      for (int c = 0; c < 2; ++c) {
        float a = sample(frame, c);
        // Linear interpolation: between 100 and 200 at t = 0.25 it gives 125. On a whole frame the
        // sample passes unchanged and the next one is not read.
        float v = t == 0.0f ? a : a + (sample(frame + 1, c) - a) * t;
        mix[2 * i + c] += v * gain;
      }
      position += s;
      if (position >= end()) {
        if (!looping) {
          playing = false;
          position = 0;
          // The rest of `mix` is left as it is, so this buffer adds silence there.
          return;
        }
        // Keeps the overshoot past the end; restarting at 0 would lose a fraction of a frame at
        // each loop.
        position -= end();
      }
    }
  }
};

namespace {

std::vector<PlatformSoundDeviceTag*> devices;

// The mix clock: milliseconds seen since the last reset, and the frames
// rendered or skipped for them.
struct MixClock {
  bool started = false;
  uint32_t last_ms = 0;
  uint64_t elapsed_ms = 0;
  uint64_t frames = 0;
} mix_clock;

// A non-null file is what marks a recording as running; `frames` counts what has been mixed into
// it, for the final header.
struct Recording {
  FILE* file = nullptr;
  uint64_t frames = 0;
};
Recording recording;

// Used twice per recording: with 0 frames to reserve the 44 bytes, then with the real count. It
// goes back to the end afterwards so that samples are appended after the header.
void write_wav_header(FILE* f, uint64_t frames) {
  // Four bytes a frame, capped so that adding 36 below cannot overflow the 32-bit RIFF size.
  uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(frames * 4, 0xFFFFFFFFu - 36));
  uint8_t h[44];
  auto put32 = [&](int at, uint32_t v) { std::memcpy(h + at, &v, 4); };
  auto put16 = [&](int at, uint16_t v) { std::memcpy(h + at, &v, 2); };
  std::memcpy(h, "RIFF", 4);
  put32(4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, wave_format_pcm);
  put16(22, 2);
  put32(24, native_mix_rate);
  put32(28, native_mix_rate * 4);
  put16(32, 4);
  put16(34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(40, data);
  std::fseek(f, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, f);
  std::fseek(f, 0, SEEK_END);
}

// Works in chunks to keep its arrays small and needs an open recording. Buffers are summed as
// floats and clipped only after the sum, so loud voices that cancel each other are not distorted.
void render(uint64_t n) {
  constexpr uint64_t chunk = 1024;
  float mix[2 * chunk];
  int16_t out[2 * chunk];
  while (n > 0) {
    uint64_t m = std::min(n, chunk);
    std::fill(mix, mix + 2 * m, 0.0f);
    for (auto* d : devices)
      for (auto* b : d->buffers) b->advance(mix, m);
    for (uint64_t i = 0; i < 2 * m; ++i) {
      float v = std::nearbyint(mix[i]);
      out[i] = static_cast<int16_t>(v < -32768.0f ? -32768 : v > 32767.0f ? 32767 : v);
    }
    std::fwrite(out, sizeof(int16_t), 2 * m, recording.file);
    recording.frames += m;
    n -= m;
  }
}

void catch_up() { native::mix_to(platform_clock_ms()); }

// Volume is in hundredths of a decibel: 0 gives 1.0, -600 about 0.5, -2000 gives 0.1.
float gain_for(int32_t volume) { return std::pow(10.0f, static_cast<float>(volume) / 2000.0f); }

// Ends a load that no unlock completed, as a failure; does nothing when none is pending.
void settle_pending() {
  if (!pending) return;
  SoundEvent e{SoundEvent::load_failed, pending->label};
  e.reason = pending->reason.empty() ? "unreadable" : pending->reason;
  e.source_format = pending->format;
  e.voice_made = pending->opened;
  pending.reset();
  log(std::move(e));
}

}  // namespace

namespace native {

NativeFaults& faults() { return active_faults; }
NativeResources& resources() { return counts; }

void load_begin(const std::string& label, bool found) {
  settle_pending();
  if (!found) {
    SoundEvent e{SoundEvent::load_failed, label};
    e.reason = "no such file";
    log(std::move(e));
    return;
  }
  // Without a device no buffer can be made to complete the load, so it fails at once instead of
  // staying pending.
  if (devices.empty()) {
    SoundEvent e{SoundEvent::load_failed, label};
    e.reason = "no sound device";
    log(std::move(e));
    return;
  }
  pending = PendingLoad{label, "", "", false};
}

void load_opened() {
  if (pending) pending->opened = true;
}
void load_format(const std::string& d) {
  if (pending) pending->format = d;
}
void load_failure(const std::string& reason) {
  // The first reason wins; later failures are usually its consequences.
  if (pending && pending->reason.empty()) pending->reason = reason;
}
void load_settle() { settle_pending(); }

// The first reading after a reset only sets the base and mixes nothing.
void mix_to(uint32_t ms) {
  if (!mix_clock.started) {
    mix_clock = {true, ms, 0, 0};
    return;
  }
  // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
  uint32_t delta = ms - mix_clock.last_ms;  // wraps with the clock
  mix_clock.last_ms = ms;
  // A step from 1000 back to 900 gives 0xFFFFFF9C and lands here. last_ms has already moved to
  // 900, so time counts on from there.
  if (delta >= 0x80000000u) return;  // set back: the mix does not go back with it
  mix_clock.elapsed_ms += delta;
  // Taken from the total time, not from each delta, so rounding does not add up: at 44100 Hz, ten
  // steps of 1 ms give 441 frames, not 440.
  uint64_t target = mix_clock.elapsed_ms * native_mix_rate / 1000;
  uint64_t n = target - mix_clock.frames;
  mix_clock.frames = target;
  if (recording.file != nullptr) {
    render(n);
  } else {
    for (auto* d : devices)
      for (auto* b : d->buffers) b->advance(nullptr, n);
  }
}

// The order matters. Stopping the recording and releasing devices still mix and log, so the events
// and the mix clock are cleared after them; a clock cleared earlier would be started again by a
// buffer's release.
void sound_reset() {
  native_record_stop();
  while (!devices.empty()) platform_sound_release(devices.back());
  main_window.reset();
  events.clear();
  pending.reset();
  active_faults = {};
  mix_clock = {};
}

}  // namespace native

// ---- The host's controls ----

void native_window_set(const std::string& title, const std::string& class_name) {
  main_window = Window{title, class_name};
}
void native_window_clear() { main_window.reset(); }

// Reading the log settles a pending load as failed, so call it once loads are done. The reference
// is to the live log, which later calls extend.
const std::vector<SoundEvent>& native_sound_events() {
  settle_pending();
  return events;
}
void native_sound_events_clear() {
  settle_pending();
  events.clear();
}

const char* sound_event_kind_name(SoundEvent::Kind k) {
  switch (k) {
    case SoundEvent::loaded: return "loaded";
    case SoundEvent::load_failed: return "load_failed";
    case SoundEvent::volume_set: return "volume";
    case SoundEvent::play: return "play";
    case SoundEvent::stop: return "stop";
    case SoundEvent::released: return "released";
  }
  return "?";
}

// A snapshot as of the present clock. Without `with_data` the bytes are left out, but their count
// is still given.
std::vector<NativeBufferView> native_buffers(bool with_data) {
  catch_up();
  std::vector<NativeBufferView> out;
  for (auto* d : devices)
    for (auto* b : d->buffers) {
      NativeBufferView v;
      v.label = b->label;
      v.channels = b->format.channels;
      v.rate = b->format.samples_per_sec;
      v.bits = b->format.bits_per_sample;
      v.bytes = static_cast<uint32_t>(b->data.size());
      v.playing = b->playing;
      v.looping = b->looping;
      v.position = static_cast<uint32_t>(b->position >> frac_bits) * b->format.block_align;
      v.volume = b->volume;
      if (with_data) v.data = b->data;
      out.push_back(std::move(v));
    }
  return out;
}

bool native_record_start(const std::string& path) {
  native_record_stop();
  // Runs before the file is open, so time already passed is skipped and the recording starts at
  // the present.
  catch_up();
  recording.file = std::fopen(path.c_str(), "wb");
  if (recording.file == nullptr) return false;
  recording.frames = 0;
  write_wav_header(recording.file, 0);
  return true;
}

void native_record_stop() {
  if (recording.file == nullptr) return;
  // Mixes the last stretch while the file is still open, so the frame count in the header includes
  // it.
  catch_up();
  write_wav_header(recording.file, recording.frames);
  std::fclose(recording.file);
  recording = {};
}

void native_faults_set(const NativeFaults& f) { active_faults = f; }
NativeResources native_resources() { return counts; }

void native_platform_reset() {
  // Comes before the clock is changed, because finishing the recording and the releases still read
  // it.
  native::sound_reset();
  native_set_current_folder("");
  native_clock_use_realtime(false);
  native_clock_set(100000);
}

// ---- What the module calls ----

PlatformWindow platform_find_window(const char* title, const char* class_name) {
  if (!main_window) return nullptr;
  // A null title or class name matches any window.
  if (title != nullptr && main_window->title != title) return nullptr;
  if (class_name != nullptr && main_window->class_name != class_name) return nullptr;
  return window_handle;
}

PlatformResult platform_sound_create(PlatformSoundDevice* out) {
  if (out == nullptr) return err_invalid;
  *out = nullptr;
  if (active_faults.sound_create) return err_no_driver;
  catch_up();
  *out = new PlatformSoundDeviceTag;
  devices.push_back(*out);
  ++counts.devices;
  return platform_ok;
}

PlatformResult platform_sound_set_cooperative_level(PlatformSoundDevice d, PlatformWindow w,
                                                    uint32_t level) {
  if (d == nullptr || w != window_handle || !main_window || level < 1 || level > 3)
    return err_invalid;
  if (active_faults.cooperative_level) return err_invalid;
  d->cooperative = true;
  return platform_ok;
}

// Settles the pending load first, so its failure is logged ahead of the releases. Each buffer
// takes itself off the list, which is what ends the loop.
void platform_sound_release(PlatformSoundDevice d) {
  if (d == nullptr) return;
  settle_pending();
  while (!d->buffers.empty()) platform_buffer_release(d->buffers.back());
  devices.erase(std::remove(devices.begin(), devices.end(), d), devices.end());
  delete d;
  --counts.devices;
}

PlatformResult platform_buffer_create(PlatformSoundDevice d, const PlatformBufferDesc* desc,
                                      PlatformSoundBuffer* out, const char* label) {
  if (out == nullptr) return err_invalid;
  *out = nullptr;
  // Gives the pending load its reason as well as the caller its result.
  auto fail = [&](PlatformResult r, const char* reason) {
    native::load_failure(reason);
    return r;
  };
  if (d == nullptr || desc == nullptr || desc->size != platform_buffer_desc_early_size ||
      desc->format == nullptr)
    return fail(err_invalid, "buffer description refused");
  if (!d->cooperative) return fail(err_invalid, "no cooperative level set");
  const PlatformWaveFormat& f = *desc->format;
  // block_align must agree with channels and bits, since sample() indexes by channels while
  // positions and the frame count use block_align. 16-bit stereo must say 4.
  if (f.format_tag != wave_format_pcm || (f.bits_per_sample != 8 && f.bits_per_sample != 16) ||
      f.channels < 1 || f.channels > 2 || f.block_align != f.channels * f.bits_per_sample / 8 ||
      f.samples_per_sec < 100 || f.samples_per_sec > 200000)
    return fail(err_bad_format, "buffer format refused");
  if (desc->buffer_bytes < min_buffer_bytes || desc->buffer_bytes > max_buffer_bytes)
    return fail(err_invalid, "buffer size out of range");
  if (active_faults.buffer_create) return fail(err_invalid, "buffer creation failed (fault)");
  catch_up();
  auto* b = new PlatformSoundBufferTag;
  b->device = d;
  b->label = label != nullptr ? label : "";
  b->format = f;
  // Silence is 0x80 in unsigned 8-bit samples and 0 in 16-bit ones.
  b->data.assign(desc->buffer_bytes, f.bits_per_sample == 8 ? 0x80 : 0);
  // A trailing partial frame is never played: 7 bytes of 16-bit stereo make 1 frame.
  b->frames = desc->buffer_bytes / f.block_align;
  d->buffers.push_back(b);
  ++counts.buffers;
  *out = b;
  return platform_ok;
}

// Hands out pointers straight into the buffer's bytes, treated as a ring. With 100 bytes, a lock
// of 50 at 80 gives 20 at 80 and 30 at the start. A second lock is refused until the unlock.
PlatformResult platform_buffer_lock(PlatformSoundBuffer b, uint32_t offset, uint32_t bytes,
                                    void** region1, uint32_t* length1, void** region2,
                                    uint32_t* length2, uint32_t flags) {
  if (b == nullptr || region1 == nullptr || length1 == nullptr || flags != 0 || b->locked)
    return err_invalid;
  const auto size = static_cast<uint32_t>(b->data.size());
  if (offset >= size || bytes == 0 || bytes > size) return err_invalid;
  if (active_faults.buffer_lock) {
    native::load_failure("buffer lock failed (fault)");
    return err_invalid;
  }
  uint32_t first = std::min(bytes, size - offset);
  // Splits a lock that would fit in one region, to exercise callers' second-region path: 50 bytes
  // at 10 become 25 at 10 and 25 at 35.
  if (active_faults.lock_in_two_regions && first == bytes && bytes >= 2) first = bytes / 2;
  *region1 = b->data.data() + offset;
  *length1 = first;
  void* second = nullptr;
  uint32_t second_length = 0;
  if (first < bytes) {
    second = offset + first < size ? b->data.data() + offset + first : b->data.data();
    second_length = bytes - first;
  }
  if (region2 != nullptr) *region2 = second;
  if (length2 != nullptr) *length2 = second_length;
  if (second != nullptr && region2 == nullptr) return err_invalid;
  b->locked = true;
  return platform_ok;
}

// The regions are ignored because the caller wrote into the buffer itself. A load is matched by
// label, and once logged it is no longer pending, so unlocking again logs nothing more.
PlatformResult platform_buffer_unlock(PlatformSoundBuffer b, void*, uint32_t, void*, uint32_t) {
  if (b == nullptr || !b->locked) return err_invalid;
  b->locked = false;
  // Filled: the load this buffer was made for has succeeded.
  if (pending && pending->label == b->label) {
    SoundEvent e{SoundEvent::loaded, b->label};
    e.source_format = pending->format;
    e.bytes = static_cast<uint32_t>(b->data.size());
    e.voice_made = true;
    pending.reset();
    log(std::move(e));
  }
  return platform_ok;
}

PlatformResult platform_buffer_set_volume(PlatformSoundBuffer b, int32_t volume) {
  if (b == nullptr) return err_invalid;
  // Frames up to now are mixed at the old gain. A refused volume is still logged but leaves the
  // buffer unchanged.
  catch_up();
  bool refused = volume > platform_volume_max || volume < platform_volume_min;
  SoundEvent e{SoundEvent::volume_set, b->label};
  e.volume = volume;
  e.refused = refused;
  log(std::move(e));
  if (refused) return err_invalid;
  b->volume = volume;
  b->gain = gain_for(volume);
  return platform_ok;
}

// Starts from the current position, so play after stop resumes. On a buffer already playing it
// only updates the looping flag.
PlatformResult platform_buffer_play(PlatformSoundBuffer b, uint32_t flags) {
  if (b == nullptr) return err_invalid;
  catch_up();
  SoundEvent e{SoundEvent::play, b->label};
  e.flags = flags;
  log(std::move(e));
  b->playing = true;
  b->looping = (flags & platform_play_looping) != 0;
  return platform_ok;
}

PlatformResult platform_buffer_stop(PlatformSoundBuffer b) {
  if (b == nullptr) return err_invalid;
  catch_up();
  log(SoundEvent{SoundEvent::stop, b->label});
  b->playing = false;
  return platform_ok;
}

PlatformResult platform_buffer_set_position(PlatformSoundBuffer b, uint32_t position) {
  if (b == nullptr || position > b->data.size()) return err_invalid;
  catch_up();
  // Rounded down to a whole frame: byte 10 with 4-byte frames is frame 2. A position equal to the
  // size is accepted and becomes 0.
  b->position = uint64_t{position / b->format.block_align} << frac_bits;
  if (b->position >= b->end()) b->position = 0;
  return platform_ok;
}

PlatformResult platform_buffer_get_position(PlatformSoundBuffer b, uint32_t* play,
                                            uint32_t* write) {
  if (b == nullptr) return err_invalid;
  catch_up();
  // Both cursors report the same place, as the mixer has no write-ahead.
  uint32_t p = static_cast<uint32_t>(b->position >> frac_bits) * b->format.block_align;
  if (play != nullptr) *play = p;
  if (write != nullptr) *write = p;
  return platform_ok;
}

PlatformResult platform_buffer_get_status(PlatformSoundBuffer b, uint32_t* status) {
  if (b == nullptr || status == nullptr) return err_invalid;
  // Lets a buffer played once reach its end first, so it is not reported as still playing.
  catch_up();
  *status = (b->playing ? platform_status_playing : 0) |
            (b->playing && b->looping ? platform_status_looping : 0);
  return platform_ok;
}

void platform_buffer_release(PlatformSoundBuffer b) {
  if (b == nullptr) return;
  // Mixes the buffer's last frames before it leaves the list; the event takes its label before the
  // delete.
  catch_up();
  log(SoundEvent{SoundEvent::released, b->label});
  auto& list = b->device->buffers;
  list.erase(std::remove(list.begin(), list.end(), b), list.end());
  delete b;
  --counts.buffers;
}
