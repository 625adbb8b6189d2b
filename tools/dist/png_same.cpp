// png_same: are two PNG pictures the same, pixel for pixel?
//
//   png_same EXPECTED.png ACTUAL.png
//
// The renderer is deterministic, so a picture drawn again from the same
// sources is the same picture: any pixel that differs is a change. Exit
// status 0 the same; 1 they differ (the sizes, or how many pixels and the box
// that holds them); 2 a file could not be read as a PNG.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

cairo_surface_t* load(const char* path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "png_same: %s: %s\n", path,
                 cairo_surface_status(s) == CAIRO_STATUS_FILE_NOT_FOUND
                     ? "no such file"
                     : "not a PNG picture that can be read");
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  return s;
}

// A pixel as 0xAARRGGBB; a picture without alpha is opaque.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  switch (cairo_image_surface_get_format(s)) {
    case CAIRO_FORMAT_ARGB32: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
    case CAIRO_FORMAT_RGB24: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v | 0xff000000u;
    }
    case CAIRO_FORMAT_A8:
      return static_cast<uint32_t>(row[x]) << 24;
    default:
      return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::printf("usage: png_same EXPECTED.png ACTUAL.png\n"
                "Exit status 0 if both pictures have the same size and pixels, 1 if not,\n"
                "2 if a file cannot be read as a PNG.\n");
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_same EXPECTED.png ACTUAL.png (try --help)\n");
    return 2;
  }
  cairo_surface_t* a = load(argv[1]);
  cairo_surface_t* b = load(argv[2]);
  int status = 2;
  if (a != nullptr && b != nullptr) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const int bw = cairo_image_surface_get_width(b), bh = cairo_image_surface_get_height(b);
    if (w != bw || h != bh) {
      std::printf("the sizes differ: %s is %dx%d, %s is %dx%d\n", argv[1], w, h, argv[2], bw, bh);
      status = 1;
    } else {
      long differ = 0;
      int x0 = w, y0 = h, x1 = -1, y1 = -1;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (pixel(a, x, y) != pixel(b, x, y)) {
            ++differ;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
          }
      if (differ == 0) {
        status = 0;
      } else {
        std::printf("%ld of %ld pixels differ, within x %d..%d, y %d..%d\n", differ,
                    static_cast<long>(w) * h, x0, x1, y0, y1);
        status = 1;
      }
    }
  }
  if (a != nullptr) cairo_surface_destroy(a);
  if (b != nullptr) cairo_surface_destroy(b);
  return status;
}
