// One wave file through wave_load exactly as the module runs it, and the
// loader's promises checked after: a loaded voice holds 16-bit PCM of whole
// frames, a failed load leaves no samples, and nothing stays open. Shared by
// the libFuzzer target (fuzz/wave_fuzz.cpp) and the unit tests' replay of
// mutated voice files (tests/unit/sound_fuzz_test.cpp).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/native/control.h"
#include "sound/voice.h"

// What broke, or null when the load kept its promises.
inline const char* wave_fuzz_check(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/kv_wave_fuzz_" + std::to_string(getpid()) + ".wav";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return "cannot write the input file";
  bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return "cannot write the input file";

  const char* broken = nullptr;
  {
    Voice v;
    if (wave_load(&v, path.c_str()) == 1) {
      if (v.format.bits_per_sample != 16 || v.format.block_align == 0 ||
          v.size % v.format.block_align != 0)
        broken = "a loaded voice is not 16-bit PCM of whole frames";
    } else if (v.samples != nullptr) {
      broken = "a failed load left samples behind";
    }
  }
  NativeResources r = native_resources();
  if (r.files != 0 || r.streams != 0 || r.prepared_headers != 0)
    broken = "a load left a file, stream or prepared header open";
  return broken;
}
