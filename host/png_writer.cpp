/*
 * Encodes a cairo image as PNG through libpng, one row at a time. write_png_fast() checks the
 * surface, sets libpng up and frees it again, while write_rows() makes the encoding calls and has
 * convert_row() turn cairo's pixels into PNG bytes. Encoded data leaves through on_write() to the
 * caller's function. An error jumps back into write_rows(), and Output keeps the status to report.
 */
#include "host/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace {

// Lives in write_png_fast(), outside the function that is jumped back into, so the failure's
// status is still there after the jump.
struct Output {
  cairo_write_func_t write;
  void* closure;
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
};

// Once the caller's function has failed it is not called again. png_error() does not return: it
// ends in on_error() and its longjmp.
void on_write(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  if (out->status != CAIRO_STATUS_SUCCESS) return;
  out->status = out->write(out->closure, data, static_cast<unsigned int>(length));
  if (out->status != CAIRO_STATUS_SUCCESS) png_error(png, "write error");
}
// Given although empty, because libpng would otherwise use its own flush, which takes the io
// pointer for a FILE.
void on_flush(png_structp) {}
void on_error(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void on_warning(png_structp, png_const_charp) {}

// One row of the surface into the row buffer as libpng takes it.
void convert_row(const uint32_t* from, int width, bool alpha, uint8_t* to) {
  for (int x = 0; x < width; ++x) {
    // Cairo's pixel is one native-endian word with alpha in the top byte, so shifts work on either
    // byte order. In RGB24 that top byte is undefined, hence not read as alpha.
    uint32_t p = from[x];
    uint8_t a = uint8_t(p >> 24), r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
    if (!alpha) {
      *to++ = r, *to++ = g, *to++ = b;
      continue;
    }
    if (a != 0 && a != 255) {  // premultiplied: undone, rounded as cairo's writer does
      // Half of the alpha is added to round to nearest: with a = 128 and r = 64, (16320 + 64) /
      // 128 gives 128. A premultiplied colour is at most a, so the result stays within 255.
      r = uint8_t((r * 255 + a / 2) / a);
      g = uint8_t((g * 255 + a / 2) / a);
      b = uint8_t((b * 255 + a / 2) / a);
    } else if (a == 0) {
      // No colour can be recovered at zero alpha, and dividing by it must be avoided.
      r = g = b = 0;
    }
    *to++ = r, *to++ = g, *to++ = b, *to++ = a;
  }
}

// The libpng calls, apart from any C++ object: libpng's errors return here
// through longjmp.
bool write_rows(png_structp png, png_infop info, const uint8_t* data, int stride, int width,
                int height, bool alpha, uint8_t* row) {
  // Must come before the libpng calls below: on_error() jumps to this point.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  // The up filter needs the row above, which libpng keeps itself, so one row buffer can be reused.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    convert_row(reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride),
                width, alpha, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

cairo_status_t write_png_fast(cairo_surface_t* image, cairo_write_func_t write, void* closure) {
  if (cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE)
    return cairo_surface_write_to_png_stream(image, write, closure);
  cairo_format_t format = cairo_image_surface_get_format(image);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
    return cairo_surface_write_to_png_stream(image, write, closure);
  cairo_surface_flush(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const uint8_t* data = cairo_image_surface_get_data(image);
  if (data == nullptr || width <= 0 || height <= 0) return CAIRO_STATUS_INVALID_SIZE;
  const bool alpha = format == CAIRO_FORMAT_ARGB32;
  // Allocated here rather than in write_rows(), so that a jump does not skip its destructor.
  std::vector<uint8_t> row(static_cast<size_t>(width) * (alpha ? 4 : 3));
  Output out{write, closure};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  if (png == nullptr) return CAIRO_STATUS_NO_MEMORY;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return CAIRO_STATUS_NO_MEMORY;
  }
  png_set_write_fn(png, &out, on_write, on_flush);
  bool done = write_rows(png, info, data, cairo_image_surface_get_stride(image), width, height,
                         alpha, row.data());
  png_destroy_write_struct(&png, &info);
  // The caller's own failure status takes precedence over the general write error.
  if (out.status != CAIRO_STATUS_SUCCESS) return out.status;
  return done ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}
