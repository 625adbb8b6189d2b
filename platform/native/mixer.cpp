// The software mixer and its recording (see mixer.h).
#include "platform/native/mixer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/native/control.h"

namespace {

// 32.32 fixed point positions and steps, in source frames.
constexpr int frac_bits = 32;
constexpr uint64_t frac_one = uint64_t{1} << frac_bits;

std::vector<PlatformSoundDeviceTag*> live_devices;

// The mix clock: milliseconds seen since the last reset, and the frames
// rendered or skipped for them.
struct MixClock {
  bool started = false;
  uint32_t last_ms = 0;
  uint64_t elapsed_ms = 0;
  uint64_t frames = 0;
} mix_clock;

// The most frames a WAV file can say it holds: its RIFF size, 36 bytes of
// header after the size field plus the data, is a 32-bit count.
constexpr uint64_t wav_header_bytes = 44;
constexpr uint64_t bytes_per_frame = 4;  // 16-bit stereo
constexpr uint64_t wav_limit_frames = (0xFFFFFFFFu - (wav_header_bytes - 8)) / bytes_per_frame;

// The recording: its file, the frames written, and the reason it ended
// early (a failed write, or the format's limit reached), after which
// nothing more is written.
struct Recording {
  int fd = -1;
  bool seekable = false;
  uint64_t frames = 0;
  std::string error;
};
Recording recording;

void record_failed(const std::string& what) {
  if (recording.error.empty()) recording.error = what + ": " + std::strerror(errno);
}

// Writes all `n` bytes at the end, or at `offset`; false on a failure.
bool write_all(const void* bytes, size_t n, int64_t offset = -1) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (n > 0) {
    ssize_t done = offset < 0 ? write(recording.fd, p, n)
                              : pwrite(recording.fd, p, n, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = EIO;
      return false;
    }
    p += done;
    n -= static_cast<size_t>(done);
    if (offset >= 0) offset += done;
  }
  return true;
}

// The 44-byte header of a recording of `frames` frames, at the file's start
// (appended when `at_start` is false: the file is new).
bool write_wav_header(uint64_t frames, bool at_start) {
  auto data = static_cast<uint32_t>(frames * bytes_per_frame);
  uint8_t h[wav_header_bytes];
  auto put32 = [&](int at, uint32_t v) { std::memcpy(h + at, &v, 4); };
  auto put16 = [&](int at, uint16_t v) { std::memcpy(h + at, &v, 2); };
  std::memcpy(h, "RIFF", 4);
  put32(4, static_cast<uint32_t>(wav_header_bytes - 8) + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, wave_format_pcm);
  put16(22, 2);
  put32(24, native_mix_rate);
  put32(28, native_mix_rate * bytes_per_frame);
  put16(32, bytes_per_frame);
  put16(34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(40, data);
  return write_all(h, sizeof h, at_start ? 0 : -1);
}

bool any_playing() {
  for (auto* d : live_devices)
    for (auto* b : d->buffers)
      if (b->playing && b->frames != 0) return true;
  return false;
}

// The live output, when set: handed every frame mixed.
NativeLiveSink live_sink = nullptr;
void* live_context = nullptr;

// Whether the recording still takes frames; at the format's limit it ends
// with the reason.
bool recording_takes() {
  if (recording.fd < 0 || !recording.error.empty()) return false;
  if (recording.frames < wav_limit_frames) return true;
  recording.error = "the recording stopped at " +
                    std::to_string(recording.frames * 1000 / native_mix_rate) +
                    " ms of mix: a WAV file holds no more than 4 GB";
  return false;
}

// Mixes `n` frames into the recording and the live output. Past the
// format's limit, or after a failed write, the recording takes no more; with
// neither the buffers only advance.
void render(uint64_t n) {
  constexpr uint64_t chunk = 1024;
  float mix[2 * chunk];
  static int16_t out[2 * chunk * 64];  // silence goes out 64 chunks a write
  while (n > 0) {
    bool record = recording_takes();
    if (!record && live_sink == nullptr) break;
    uint64_t m = record ? std::min(n, wav_limit_frames - recording.frames) : n;
    if (any_playing()) {
      m = std::min(m, chunk);
      std::fill(mix, mix + 2 * m, 0.0f);
      for (auto* d : live_devices)
        for (auto* b : d->buffers) b->advance(mix, m);
      for (uint64_t i = 0; i < 2 * m; ++i) {
        float v = std::nearbyint(mix[i]);
        out[i] = static_cast<int16_t>(v < -32768.0f ? -32768 : v > 32767.0f ? 32767 : v);
      }
    } else {
      m = std::min(m, 64 * chunk);
      std::fill(out, out + 2 * m, int16_t{0});
    }
    if (live_sink != nullptr) live_sink(out, m, live_context);
    if (record) {
      if (write_all(out, 2 * m * sizeof(int16_t)))
        recording.frames += m;
      else
        record_failed("writing the recording");
    }
    n -= m;
  }
  for (auto* d : live_devices)
    for (auto* b : d->buffers) b->advance(nullptr, n);
}

}  // namespace

float PlatformSoundBufferTag::sample(uint32_t frame, int channel) const {
  if (frame >= frames) {
    if (!looping) return 0.0f;
    frame -= frames;
  }
  int c = format.channels == 1 ? 0 : channel;
  if (format.bits_per_sample == 8)
    return static_cast<float>((data[size_t{frame} * format.channels + c] - 128) * 256);
  int16_t v;
  std::memcpy(&v, &data[(size_t{frame} * format.channels + c) * 2], 2);
  return v;
}

uint64_t PlatformSoundBufferTag::step() const {
  return (uint64_t{format.samples_per_sec} << frac_bits) / native_mix_rate;
}
uint64_t PlatformSoundBufferTag::end() const { return uint64_t{frames} << frac_bits; }

uint32_t PlatformSoundBufferTag::position_bytes() const {
  return static_cast<uint32_t>(position >> frac_bits) * format.block_align;
}

void PlatformSoundBufferTag::set_position_bytes(uint32_t bytes) {
  position = uint64_t{bytes / format.block_align} << frac_bits;
  if (position >= end()) position = 0;
}

void PlatformSoundBufferTag::advance(float* mix, uint64_t n) {
  if (!playing || frames == 0) return;
  const uint64_t s = step();
  if (mix == nullptr) {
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
      float v = t == 0.0f ? a : a + (sample(frame + 1, c) - a) * t;
      mix[2 * i + c] += v * gain;
    }
    position += s;
    if (position >= end()) {
      if (!looping) {
        playing = false;
        position = 0;
        return;
      }
      position -= end();
    }
  }
}

namespace native {

std::vector<PlatformSoundDeviceTag*>& devices() { return live_devices; }

void mix_to(uint32_t ms) {
  if (!mix_clock.started) {
    mix_clock = {true, ms, 0, 0};
    return;
  }
  uint32_t delta = ms - mix_clock.last_ms;  // wraps with the clock
  if (delta == 0) return;                    // the clock has not moved: nothing to mix
  mix_clock.last_ms = ms;
  if (delta >= 0x80000000u) return;  // set back: the mix does not go back with it
  mix_clock.elapsed_ms += delta;
  uint64_t target = mix_clock.elapsed_ms * native_mix_rate / 1000;
  uint64_t n = target - mix_clock.frames;
  mix_clock.frames = target;
  if (recording.fd >= 0 || live_sink != nullptr) {
    render(n);
  } else {
    for (auto* d : live_devices)
      for (auto* b : d->buffers) b->advance(nullptr, n);
  }
}

bool record_open(const std::string& path) {
  record_close();
  recording = {};
  recording.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (recording.fd < 0) {
    record_failed("cannot open the recording");
    return false;
  }
  // A pipe takes the header once, as it is at the start.
  recording.seekable = lseek(recording.fd, 0, SEEK_CUR) >= 0;
  if (!write_wav_header(0, false)) {
    record_failed("writing the recording's header");
    close(recording.fd);
    recording.fd = -1;
    return false;
  }
  return true;
}

bool record_close() {
  if (recording.fd < 0) return recording.error.empty();
  if (recording.seekable) {
    // After a failed write the file ends where the header says.
    struct stat st;
    if (!recording.error.empty() && fstat(recording.fd, &st) == 0 && S_ISREG(st.st_mode))
      (void)!ftruncate(recording.fd,
                       static_cast<off_t>(wav_header_bytes + recording.frames * bytes_per_frame));
    if (!write_wav_header(recording.frames, true)) record_failed("writing the recording's header");
  }
  if (close(recording.fd) != 0) record_failed("closing the recording");
  recording.fd = -1;
  return recording.error.empty();
}

const std::string& record_error() { return recording.error; }

void mixer_reset() {
  record_close();
  recording = {};
  mix_clock = {};
  live_sink = nullptr;
  live_context = nullptr;
}

}  // namespace native

void native_live_output(NativeLiveSink sink, void* context) {
  live_sink = sink;
  live_context = context;
}

void native_mix_now() { native::mix_to(platform_clock_ms()); }
