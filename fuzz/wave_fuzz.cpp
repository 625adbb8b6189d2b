// A fuzz target for wave-file loading: the RIFF reader, the format checks and
// every decoder, through wave_load exactly as the module runs it.
//
// Not built by default. With clang and libFuzzer, from the source folder:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. -I/usr/include/gsm \
//     fuzz/wave_fuzz.cpp sound/wave_load.cpp sound/voices.cpp platform/native/*.cpp \
//     -lgsm -lmpg123 -o wave_fuzz
//   ./wave_fuzz -max_len=65536 -malloc_limit_mb=4096 corpus/
// A file may claim a data chunk of up to 4 GiB, which the loader allocates
// before it finds the file short; hence the malloc limit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/native/control.h"
#include "sound/voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/kv_wave_fuzz_" + std::to_string(getpid()) + ".wav";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  Voice v;
  if (wave_load(&v, path.c_str()) == 1) {
    // A loaded voice holds 16-bit PCM of whole frames.
    if (v.format.bits_per_sample != 16 || v.format.block_align == 0 ||
        v.size % v.format.block_align != 0)
      __builtin_trap();
  } else if (v.samples != nullptr) {
    __builtin_trap();  // a failed load leaves nothing behind
  }
  NativeResources r = native_resources();
  if (r.files != 0 || r.streams != 0 || r.prepared_headers != 0) __builtin_trap();
  return 0;
}
