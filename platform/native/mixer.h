// The native sound device's buffers and their mix: the device and buffer
// records the device calls work on, the software mixer that advances them
// with the clock, and the recording of the mix. It reads no clock itself:
// the clock and the device calls hand it the reading to mix up to.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

struct PlatformSoundDeviceTag {
  std::vector<PlatformSoundBufferTag*> buffers;
  bool cooperative = false;
};

namespace native {

// Bytes handed out zeroed by calloc, which for a large block takes fresh pages
// the kernel has zeroed already, and left as they are by resize(): a buffer
// about to be filled through a lock is not written twice.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const {
    return true;
  }
};

}  // namespace native

struct PlatformSoundBufferTag {
  PlatformSoundDeviceTag* device = nullptr;
  std::string label;
  const std::string* kept_label = nullptr;  // the label its events name (native::keep_label)
  PlatformWaveFormat format{};
  std::vector<uint8_t, native::ZeroedAllocator<uint8_t>> data;  // silent when made
  uint32_t frames = 0;
  bool locked = false;
  bool playing = false;
  bool looping = false;
  uint64_t position = 0;  // 32.32 frames
  int32_t volume = 0;
  std::optional<int32_t> volume_asked;  // the last asked, refused or not
  float gain = 1.0f;

  // One channel's sample at a frame; stereo buffers give each channel, mono
  // both. Past the end: the start again when looping, else silence.
  float sample(uint32_t frame, int channel) const;
  uint64_t step() const;
  uint64_t end() const;
  // The play position in bytes, and set from bytes (a whole frame, 0 past the end).
  uint32_t position_bytes() const;
  void set_position_bytes(uint32_t bytes);
  // Moves on by `n` mix frames, adding into `mix` (stereo) when given. A
  // buffer played once stops at its end with its position back at 0.
  void advance(float* mix, uint64_t n);
};

namespace native {

// The live devices, in creation order.
std::vector<PlatformSoundDeviceTag*>& devices();

// Renders (when recording) or advances every buffer up to the clock reading
// `ms`. A reading set back does not take the mix back with it.
void mix_to(uint32_t ms);

// The recording of the mix from the present mix position on: opened with
// its header written, closed with its header saying what was written. Both
// answer false when the recording is not whole, record_error() saying why.
bool record_open(const std::string& path);
bool record_close();
const std::string& record_error();

// The mix clock starts afresh at the next reading; no recording is left.
void mixer_reset();

}  // namespace native
