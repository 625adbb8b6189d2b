// One wave file loaded by the module's loader (reading and converting to
// 16-bit PCM, then freeing) as a whole process, for sound_bench to time
// beside sox decoding the same file as a process.
//   wave_load_process FILE
//   wave_load_process --memory FILE
// With --memory it loads the file twice and prints what the second load took, in bytes of resident memory
// measured by the kernel: "peak P held H file F converted C", P the most
// resident at once while loading and H what stays resident with the voice
// loaded, both above what was resident before; F the file's size and C the
// voice's 16-bit PCM bytes.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/native/control.h"
#include "sound/voice.h"

namespace {

// A line of a /proc/self file that counts kilobytes, in bytes; -1 unread.
// The resident size comes from smaps_rollup, which counts the pages mapped;
// status's counters may lag by a few dozen pages.
long long proc_bytes(const char* file, const char* key) {
  FILE* f = std::fopen(file, "r");
  if (f == nullptr) return -1;
  char line[256];
  long long kb = -1;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, key, n) == 0) kb = std::atoll(line + n);
  std::fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}

}  // namespace

int main(int argc, char** argv) {
  const bool memory = argc == 3 && std::strcmp(argv[1], "--memory") == 0;
  if (argc != 2 + (memory ? 1 : 0) || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: wave_load_process [--memory] FILE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  native_platform_reset();
  long long before = 0;
  if (memory) {
    // A first load, freed, so that the measured one finds the library code
    // it runs resident and its working memory in the heap, as every voice
    // after a process's first does: what remains is the voice's own.
    Voice first;
    if (wave_load(&first, path) != 1) {
      std::fprintf(stderr, "wave_load_process: %s: not loaded\n", path);
      return 1;
    }
  }
  if (memory) {
    // The peak from here on: "5" sets the high-water mark to what is resident now.
    FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (clear == nullptr || std::fputs("5", clear) < 0 || std::fclose(clear) != 0) {
      std::fprintf(stderr, "wave_load_process: cannot reset the peak of resident memory\n");
      return 1;
    }
    // Read twice: the first reading brings in the code that reads.
    proc_bytes("/proc/self/smaps_rollup", "Rss:");
    proc_bytes("/proc/self/status", "VmHWM:");
    before = proc_bytes("/proc/self/smaps_rollup", "Rss:");
  }
  Voice v;
  if (wave_load(&v, path) != 1) {
    std::fprintf(stderr, "wave_load_process: %s: not loaded\n", path);
    return 1;
  }
  if (memory) {
    long long peak = proc_bytes("/proc/self/status", "VmHWM:");
    long long held = proc_bytes("/proc/self/smaps_rollup", "Rss:");
    struct stat st;
    if (before < 0 || peak < 0 || held < 0 || stat(path, &st) != 0) {
      std::fprintf(stderr, "wave_load_process: cannot read the resident memory\n");
      return 1;
    }
    std::printf("peak %lld held %lld file %lld converted %u\n", peak - before, held - before,
                static_cast<long long>(st.st_size), v.size);
  }
  return 0;
}
