// The wave loader's output for one file, the same code on both platforms: the
// Wine suite runs it natively (our converter) and under Wine (the system's
// ACM) and compares the samples.
//   stdout: "loaded CHANNELS RATE BITS BYTES" or "refused"
//   OUT:    the 16-bit samples as they are
#include <cinttypes>
#include <cstdio>

#include "sound/voice.h"

int wave_dump(const char* in, const char* out) {
  Voice v;
  if (!wave_load(&v, in)) {
    std::printf("refused\n");
    return 1;
  }
  std::printf("loaded %u %" PRIu32 " %u %" PRIu32 "\n", v.format.channels, v.format.samples_per_sec,
              v.format.bits_per_sample, v.size);
  FILE* f = std::fopen(out, "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "wave_dump: cannot write %s\n", out);
    return 2;
  }
  bool ok = std::fwrite(v.samples, 1, v.size, f) == v.size;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "wave_dump: cannot write %s\n", out);
    return 2;
  }
  return 0;
}
