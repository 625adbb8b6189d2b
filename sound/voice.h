// The sound subsystem's inside: the Voice class, the sound device and the
// wave loader. Gauges use only sound/voices.h.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "sound/voices.h"

// One wave file held as 16-bit PCM in a secondary buffer of the sound device.
class Voice {
 public:
  Voice() = default;
  // Frees the samples and releases the buffer.
  virtual ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  int32_t loaded = 0;
  uint8_t* samples = nullptr;  // a sample block (sound/sample_block.h), `size` bytes
  PlatformSoundBuffer buffer = nullptr;
  uint32_t size = 0;
  PlatformWaveFormat format{};
  PlatformBufferDesc buffer_description{};
  void* lock_region1 = nullptr;
  uint32_t lock_length1 = 0;
  void* lock_region2 = nullptr;
  uint32_t lock_length2 = 0;
};

// The module's one sound device, or none.
extern PlatformSoundDevice sound_device;

void sound_open();
void sound_close();
// A voice for the wave file at `path`, or none when the file or the sound
// device is missing. A voice whose file cannot be read is returned silent.
Voice* voice_load(const char* path);
void voice_free(Voice* v);

// Reads and converts the wave file at `path` into the voice's samples, size
// and format. 1 on success; 0 leaves the voice unloaded and nothing behind.
int32_t wave_load(Voice* v, const char* path);

// The buffer flags of every voice: static, frequency, pan and volume
// control, precise current position.
constexpr uint32_t voice_buffer_flags = platform_buffer_static | platform_buffer_ctrl_frequency |
                                        platform_buffer_ctrl_pan | platform_buffer_ctrl_volume |
                                        platform_buffer_position2;
static_assert(voice_buffer_flags == 0x100E2);
