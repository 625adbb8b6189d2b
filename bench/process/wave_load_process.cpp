// One wave file loaded by the module's loader (reading and converting to
// 16-bit PCM, then freeing) as a whole process, for sound_bench to time
// beside sox decoding the same file as a process.
//   wave_load_process FILE
#include <cstdio>

#include "platform/native/control.h"
#include "sound/voice.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wave_load_process FILE\n");
    return 2;
  }
  native_platform_reset();
  Voice v;
  if (wave_load(&v, argv[1]) != 1) {
    std::fprintf(stderr, "wave_load_process: %s: not loaded\n", argv[1]);
    return 1;
  }
  return 0;
}
