// Fuzz targets for the binary files the host reads: the resource pack
// (KALVER.pack) and BMP files (a panel window's background). Built with
// KV_FUZZ_PACK or KV_FUZZ_BMP defined (fuzz/fuzz.sh). The input goes through
// a file, as the readers take paths. A reader must return or throw its
// one-line error; a bitmap it returns holds as many pixels as it claims.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/error.h"
#include "host/panel_cfg.h"
#include "resources/pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/kv_file_fuzz_" + std::to_string(getpid());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
#if defined(KV_FUZZ_PACK)
  try {
    ResourcePack pack = ResourcePack::load(path);
    for (const auto& [id, b] : pack.all())
      if (b.bgr.size() != size_t(b.width) * b.height * 3) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
#elif defined(KV_FUZZ_BMP)
  try {
    RgbImage image = load_bmp(path);
    if (image.width < 0 || image.height < 0 ||
        image.pixels.size() != size_t(image.width) * size_t(image.height))
      __builtin_trap();
  } catch (const HostError&) {
  }
#else
#error "define the reader to fuzz"
#endif
  return 0;
}
