// Our turned-picture loop against the drawing library's own bilinear paint
// of the same matrix: within a level or two of every channel, anywhere; and
// a pixel comes out the same whatever rectangles it is painted within.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/render_bitmaps.h"
#include "host/render_turn.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A 40 by 12 picture: a needle of three colours with soft (part-transparent)
// ends on a transparent surround, or the same filled opaque.
Surface needle_picture(bool opaque) {
  Surface s = new_image(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, 40, 12, "a test needle");
  cairo_surface_flush(s.get());
  unsigned char* d = cairo_image_surface_get_data(s.get());
  int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 40; ++x) {
      uint32_t p = 0;
      if (opaque) {
        p = 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 20) << 8 | 0x40;
      } else if (x >= 4 && x < 36 && y >= 3 && y < 9) {
        uint32_t a = (x < 8 || x >= 32) ? 128 : 255;  // premultiplied: colour at most alpha
        uint32_t r = x < 20 ? a : a / 2, g = y < 6 ? a / 3 : 0, b = a / 5;
        p = a << 24 | r << 16 | g << 8 | b;
      }
      reinterpret_cast<uint32_t*>(d + size_t(y) * stride)[x] = p;
    }
  cairo_surface_mark_dirty(s.get());
  return s;
}

// An 80 by 80 destination with a pattern to be painted over.
Surface backdrop(cairo_format_t format) {
  Surface s = new_image(format, 80, 80, "a test backdrop");
  cairo_surface_flush(s.get());
  unsigned char* d = cairo_image_surface_get_data(s.get());
  int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x)
      reinterpret_cast<uint32_t*>(d + size_t(y) * stride)[x] =
          (format == CAIRO_FORMAT_ARGB32 && x < 20) ? 0u  // a transparent stripe
                                                    : 0xFF000000u | uint32_t(x * 3) << 8 | uint32_t(y * 3);
  cairo_surface_mark_dirty(s.get());
  return s;
}

cairo_matrix_t turned(double deg, double scale, double tx, double ty) {
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, tx, ty);
  cairo_matrix_rotate(&m, deg * pi / 180);
  cairo_matrix_scale(&m, scale, scale);
  cairo_matrix_translate(&m, -4, -6);  // the pivot, a point of the needle
  return m;
}

uint32_t pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* d = cairo_image_surface_get_data(s);
  uint32_t p = reinterpret_cast<const uint32_t*>(d + size_t(y) * cairo_image_surface_get_stride(s))[x];
  return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? p & 0xFFFFFF : p;
}

int channel_difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return most;
}

struct Case {
  double deg, scale, tx, ty;
};
const Case cases[] = {
    {0, 1, 40, 40},        {0, 1, 40.5, 39.25},  {90, 1, 40, 40},    {-90, 1, 40.3, 40.7},
    {17.3, 1, 40, 40},     {135, 1, 41.1, 38.6}, {-200, 1, 40, 40},  {359.9, 1, 40, 40},
    {33, 0.6, 40, 40},     {250, 2.5, 40, 40},   {12, 1.7, 70, 75},  // partly beyond the image
};

// A 64 by 64 card: a ring of marks 3 texels wide around an empty middle,
// which a turned sample crosses by skipping ahead.
Surface ring_picture() {
  Surface s = new_image(CAIRO_FORMAT_ARGB32, 64, 64, "a test card");
  cairo_surface_flush(s.get());
  unsigned char* d = cairo_image_surface_get_data(s.get());
  int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      double r = std::hypot(x - 31.5, y - 31.5);
      bool mark = r > 27 && r < 30 && (x + y) % 5 != 0;
      reinterpret_cast<uint32_t*>(d + size_t(y) * stride)[x] = mark ? 0xFFE0C020u : 0u;
    }
  cairo_surface_mark_dirty(s.get());
  return s;
}

TEST(TurnedPicture, WithinTwoLevelsOfTheDrawingLibrarysBilinearPaint) {
  for (const char* kind : {"keyed needle", "opaque needle", "ring card"})
    for (cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24})
      for (const Case& c : cases) {
        const std::string what = std::string(kind) + " over " +
                                 (format == CAIRO_FORMAT_RGB24 ? "RGB24" : "ARGB32") + " at " +
                                 std::to_string(c.deg) + " degrees, scale " + std::to_string(c.scale);
        const bool opaque = kind[0] == 'o', ring = kind[0] == 'r';
        Surface src = ring ? ring_picture() : needle_picture(opaque);
        BitmapCache::Box box = ring     ? BitmapCache::Box{2, 2, 60, 60}
                               : opaque ? BitmapCache::Box{0, 0, 40, 12}
                                        : BitmapCache::Box{4, 3, 32, 6};
        cairo_matrix_t m = turned(c.deg, c.scale, c.tx, c.ty);

        Surface want = backdrop(format);
        cairo_t* cr = cairo_create(want.get());
        cairo_set_matrix(cr, &m);
        cairo_set_source_surface(cr, src.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(want.get());

        Surface got = backdrop(format);
        turn_over(got.get(), {{0, 0, 80, 80}}, make_turn_source(src.get(), box), m);

        Surface under = backdrop(format);
        int most = 0, painted = 0;
        for (int y = 0; y < 80; ++y)
          for (int x = 0; x < 80; ++x) {
            most = std::max(most, channel_difference(pixel(got.get(), x, y), pixel(want.get(), x, y)));
            painted += pixel(want.get(), x, y) != pixel(under.get(), x, y);
          }
        EXPECT_LE(most, 2) << what;
        // The case draws something (the large ring can lie wholly beyond).
        if (!ring || c.scale <= 1) {
          EXPECT_GT(painted, 0) << what;
        }
      }
}

TEST(TurnedPicture, APixelIsTheSameWhateverRectanglesItIsPaintedWithin) {
  Surface src = needle_picture(false);
  for (const Case& c : cases) {
    cairo_matrix_t m = turned(c.deg, c.scale, c.tx, c.ty);
    Surface whole = backdrop(CAIRO_FORMAT_RGB24);
    turn_over(whole.get(), {{0, 0, 80, 80}}, make_turn_source(src.get(), {4, 3, 32, 6}), m);
    // Rectangles that start rows and columns at odd places, together the
    // whole image, painted one by one.
    Surface parts = backdrop(CAIRO_FORMAT_RGB24);
    for (int y0 : {0, 7, 33, 61})
      for (int x0 : {0, 13, 41, 42, 69}) {
        int x1 = x0 == 0 ? 13 : x0 == 13 ? 41 : x0 == 41 ? 42 : x0 == 42 ? 69 : 80;
        int y1 = y0 == 0 ? 7 : y0 == 7 ? 33 : y0 == 33 ? 61 : 80;
        turn_over(parts.get(), {{x0, y0, x1, y1}}, make_turn_source(src.get(), {4, 3, 32, 6}), m);
      }
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        ASSERT_EQ(pixel(parts.get(), x, y), pixel(whole.get(), x, y))
            << c.deg << " degrees, scale " << c.scale << ", pixel " << x << "," << y;
  }
}

TEST(TurnedPicture, AMatrixWithoutInverseOrFarBeyondPaintsNothing) {
  Surface src = needle_picture(true);
  cairo_matrix_t flat;
  cairo_matrix_init(&flat, 1, 0, 0, 0, 40, 40);  // every row onto one line
  cairo_matrix_t far = turned(45, 1, 1e15, -1e15);
  for (const cairo_matrix_t& m : {flat, far}) {
    Surface image = backdrop(CAIRO_FORMAT_RGB24), under = backdrop(CAIRO_FORMAT_RGB24);
    turn_over(image.get(), {{0, 0, 80, 80}}, make_turn_source(src.get(), {0, 0, 40, 12}), m);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x) ASSERT_EQ(pixel(image.get(), x, y), pixel(under.get(), x, y));
  }
}

// Matrices no gauge should make but a hostile value can: pictures shrunk far
// below a pixel (an inverse of huge or infinite steps), magnified beyond any
// panel, turned by enormous angles, mirrored, sheared, sent far away. Each
// paints nothing, or only within the device box of its drawn part (a texel
// more each side for the bilinear reach, a pixel more for rounding), and
// never reads outside the padded picture (the sanitizer build sees to that).
TEST(TurnedPicture, HostileMatricesPaintOnlyWithinTheTurnedBox) {
  struct Hostile {
    const char* what;
    cairo_matrix_t m;
  };
  cairo_matrix_t mirrored = turned(20, 1, 40, 40), sheared;
  cairo_matrix_scale(&mirrored, -1, 1);
  cairo_matrix_init(&sheared, 1, 0.5, 3, 1, 10, 20);
  const Hostile cases[] = {
      {"shrunk a billion times", turned(30, 1e-9, 40.5, 40.5)},
      {"shrunk past the inverse's range", turned(30, 1e-160, 40, 40)},
      {"shrunk along one axis only", turned(0, 1e-310, 40, 40)},
      {"magnified ten million times", turned(10, 1e7, 40, 40)},
      {"turned by 1e300 degrees", turned(1e300, 1, 40, 40)},
      {"turned by 1e17 degrees at a fraction", turned(1e17, 1.3, 39.7, 41.2)},
      {"a billion pixels away", turned(45, 1, 1e9, 40)},
      {"just beyond the image", turned(0, 1, 115, 40)},
      {"mirrored", mirrored},
      {"sheared", sheared},
  };
  Surface src = needle_picture(false);
  const BitmapCache::Box box{4, 3, 32, 6};
  const TurnSource source = make_turn_source(src.get(), box);
  for (const Hostile& c : cases) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto [cx, cy] : {std::pair{box.x - 1, box.y - 1}, {box.x + box.w + 1, box.y - 1},
                          {box.x - 1, box.y + box.h + 1}, {box.x + box.w + 1, box.y + box.h + 1}}) {
      double dx = cx, dy = cy;
      cairo_matrix_transform_point(&c.m, &dx, &dy);
      x0 = std::min(x0, dx), y0 = std::min(y0, dy), x1 = std::max(x1, dx), y1 = std::max(y1, dy);
    }
    for (cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
      Surface image = backdrop(format), under = backdrop(format);
      turn_over(image.get(), {{0, 0, 80, 80}, {-5, -5, 3, 90}}, source, c.m);
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
          if (pixel(image.get(), x, y) == pixel(under.get(), x, y)) continue;
          ASSERT_TRUE(x + 1 >= x0 - 1 && x <= x1 + 1 && y + 1 >= y0 - 1 && y <= y1 + 1)
              << c.what << ": pixel " << x << "," << y << " painted outside " << x0 << ".."
              << x1 << " by " << y0 << ".." << y1;
        }
    }
  }
}

}  // namespace
