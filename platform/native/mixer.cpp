// The software mixer and its recording (see mixer.h).
#include "platform/native/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

struct Recording {
  FILE* file = nullptr;
  uint64_t frames = 0;
};
Recording recording;

void write_wav_header(FILE* f, uint64_t frames) {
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

void render(uint64_t n) {
  constexpr uint64_t chunk = 1024;
  float mix[2 * chunk];
  int16_t out[2 * chunk];
  while (n > 0) {
    uint64_t m = std::min(n, chunk);
    std::fill(mix, mix + 2 * m, 0.0f);
    for (auto* d : live_devices)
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
  mix_clock.last_ms = ms;
  if (delta >= 0x80000000u) return;  // set back: the mix does not go back with it
  mix_clock.elapsed_ms += delta;
  uint64_t target = mix_clock.elapsed_ms * native_mix_rate / 1000;
  uint64_t n = target - mix_clock.frames;
  mix_clock.frames = target;
  if (recording.file != nullptr) {
    render(n);
  } else {
    for (auto* d : live_devices)
      for (auto* b : d->buffers) b->advance(nullptr, n);
  }
}

bool record_open(const std::string& path) {
  record_close();
  recording.file = std::fopen(path.c_str(), "wb");
  if (recording.file == nullptr) return false;
  recording.frames = 0;
  write_wav_header(recording.file, 0);
  return true;
}

void record_close() {
  if (recording.file == nullptr) return;
  write_wav_header(recording.file, recording.frames);
  std::fclose(recording.file);
  recording = {};
}

void mixer_reset() { mix_clock = {}; }

}  // namespace native
