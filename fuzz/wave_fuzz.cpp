// A fuzz target for wave-file loading: the RIFF reader, the format checks and
// every decoder, through wave_load exactly as the module runs it.
//
// Not built by default. With clang and libFuzzer, from the source folder:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow \
//     -I. -I/usr/include/gsm fuzz/wave_fuzz.cpp sound/wave_load.cpp sound/voices.cpp \
//     platform/native/*.cpp -lgsm -lmpg123 -o wave_fuzz
//   ./wave_fuzz -max_len=65536 corpus/
// A claimed size is held against the file before anything is allocated by
// it, so no malloc limit is needed. The unit tests replay the built voice
// files and their mutations through the same check in every build, the
// sanitizer build included (tests/unit/sound_fuzz_test.cpp).
#include "fuzz/wave_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (wave_fuzz_check(data, size) != nullptr) __builtin_trap();
  return 0;
}
