// The host's fast PNG writer against the drawing library's own: the same
// pixels read back for an opaque surface and for one with alpha (premultiplied
// colours undone), and a failing sink reported as a write error.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/png_writer.h"

namespace {

// Encodes a generated surface twice into memory, once with write_png_fast and once with cairo's
// PNG writer, then decodes both streams with cairo and compares pixels, so differing compression
// doesn't matter. Bytes is the closure shared by both directions: append grows data, and take
// consumes it from at, which read_back rewinds first.
struct Bytes {
  std::vector<unsigned char> data;
  size_t at = 0;
};

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  auto* b = static_cast<Bytes*>(closure);
  b->data.insert(b->data.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}
cairo_status_t take(void* closure, unsigned char* data, unsigned int length) {
  auto* b = static_cast<Bytes*>(closure);
  // A request past the end fails whole, leaving at unmoved, so a truncated PNG becomes a read
  // error.
  if (b->at + length > b->data.size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, b->data.data() + b->at, length);
  b->at += length;
  return CAIRO_STATUS_SUCCESS;
}
cairo_status_t refuse(void*, const unsigned char*, unsigned int) {
  return CAIRO_STATUS_WRITE_ERROR;
}

// A surface of every kind of pixel: colour ramps, with alpha from 0 to 255.
cairo_surface_t* pattern(cairo_format_t format) {
  const int w = 67, h = 41;
  cairo_surface_t* s = cairo_image_surface_create(format, w, h);
  cairo_surface_flush(s);
  unsigned char* d = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Alpha runs from 0 in the left column to 255 in the right; x = 33 gives 33 * 255 / 66 =
      // 127.
      uint32_t a = format == CAIRO_FORMAT_ARGB32 ? uint32_t(x * 255 / (w - 1)) : 255;
      // Channels are premultiplied, so none exceeds alpha: at x = 33, y = 0 red is 1221 % 256 =
      // 197, stored as 197 * 127 / 255 = 98.
      uint32_t r = (x * 37 + y * 11) % 256 * a / 255, g = (y * 53) % 256 * a / 255,
               b = (x * y) % 256 * a / 255;
      // The stride counts bytes, so the row offset is added before the cast.
      reinterpret_cast<uint32_t*>(d + y * stride)[x] = a << 24 | r << 16 | g << 8 | b;
    }
  // Cairo must be told of pixels written behind its back.
  cairo_surface_mark_dirty(s);
  return s;
}

std::vector<uint32_t> read_back(Bytes& png) {
  png.at = 0;
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(take, &png);
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  std::vector<uint32_t> pixels;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  // A failed decode has no pixel data and yields an empty vector.
  for (int y = 0; y < h && d != nullptr; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(reinterpret_cast<const uint32_t*>(d + y * stride)[x]);
  cairo_surface_destroy(s);
  return pixels;
}

TEST(PngWriter, SamePixelsAsTheDrawingLibrarysWriter) {
  for (cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32}) {
    SCOPED_TRACE(format == CAIRO_FORMAT_RGB24 ? "opaque" : "with alpha");
    cairo_surface_t* s = pattern(format);
    Bytes ours, theirs;
    ASSERT_EQ(write_png_fast(s, append, &ours), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_write_to_png_stream(s, append, &theirs), CAIRO_STATUS_SUCCESS);
    std::vector<uint32_t> a = read_back(ours), b = read_back(theirs);
    // Two empty results would compare equal, so the size is checked first.
    ASSERT_EQ(a.size(), size_t(67 * 41));
    EXPECT_EQ(a, b);
    cairo_surface_destroy(s);
  }
}

TEST(PngWriter, AFailingSinkIsAWriteError) {
  cairo_surface_t* s = pattern(CAIRO_FORMAT_RGB24);
  // The sink ignores its closure, so null will do.
  EXPECT_EQ(write_png_fast(s, refuse, nullptr), CAIRO_STATUS_WRITE_ERROR);
  cairo_surface_destroy(s);
}

}  // namespace
