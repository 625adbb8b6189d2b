// png_diff A.png AX AY B.png BX BY W H: compares the W by H pixels of A from
// (AX, AY) with those of B from (BX, BY), colour only. Prints the number of
// pixels that differ and the first of them; exit 0 when none does, 1 when
// some do, 2 on bad input.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
uint32_t pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* d = cairo_image_surface_get_data(s);
  uint32_t v;
  std::memcpy(&v, d + size_t(y) * cairo_image_surface_get_stride(s) + size_t(x) * 4, 4);
  return v & 0xFFFFFFu;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: png_diff A.png AX AY B.png BX BY W H\n");
    return 2;
  }
  cairo_surface_t* a = cairo_image_surface_create_from_png(argv[1]);
  cairo_surface_t* b = cairo_image_surface_create_from_png(argv[4]);
  if (cairo_surface_status(a) || cairo_surface_status(b)) {
    std::fprintf(stderr, "png_diff: cannot read %s\n", cairo_surface_status(a) ? argv[1] : argv[4]);
    return 2;
  }
  int ax = std::atoi(argv[2]), ay = std::atoi(argv[3]), bx = std::atoi(argv[5]),
      by = std::atoi(argv[6]), w = std::atoi(argv[7]), h = std::atoi(argv[8]);
  auto fits = [&](cairo_surface_t* s, int x, int y) {
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= cairo_image_surface_get_width(s) &&
           y + h <= cairo_image_surface_get_height(s);
  };
  if (!fits(a, ax, ay) || !fits(b, bx, by)) {
    std::fprintf(stderr, "png_diff: the region lies outside a picture\n");
    return 2;
  }
  long differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t pa = pixel(a, ax + x, ay + y), pb = pixel(b, bx + x, by + y);
      if (pa == pb) continue;
      if (differ++ == 0)
        std::printf("first difference at (%d,%d): #%06X against #%06X\n", x, y, pa, pb);
    }
  std::printf("%ld pixels differ\n", differ);
  return differ == 0 ? 0 : 1;
}
