/*
 * Turns pack bitmaps into cairo surfaces and keeps them for the life of the cache. get() fills the
 * surface map, drawn_box() finds the drawn part of such a surface, and turn_source() passes that
 * box to make_turn_source() for a padded copy with a skip map. Boxes and turn sources are keyed by
 * surface pointer, which works because the surface map owns the surfaces and drops none. Asking
 * for a scaled bitmap also caches the unscaled one it is resampled from.
 */
#include "host/render_bitmaps.h"

#include <algorithm>
#include <cmath>

#include "host/error.h"

Surface new_image(cairo_format_t format, int width, int height, const std::string& what) {
  Surface s(cairo_image_surface_create(format, width, height));
  // Cairo reports failure through an error surface, not a null pointer, so the status has to be
  // asked.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
    throw HostError("cannot make the " + std::to_string(width) + " by " + std::to_string(height) +
                    " picture of " + what + " (" +
                    cairo_status_to_string(cairo_surface_status(s.get())) + ")");
  return s;
}

// Halves round away from zero and the result is at least 1: 5 pixels at 0.5 give 3, and 3 pixels
// at 0.1 give 1 instead of 0.
Size scaled_size(const Bitmap& b, double sx, double sy) {
  return {std::max(1, static_cast<int>(std::lround(b.width * sx))),
          std::max(1, static_cast<int>(std::lround(b.height * sy)))};
}

cairo_filter_t scaling_filter(int w, int h, int out_w, int out_h) {
  // The tests for w and h above 0 come first because they guard the remainders. 10 by 10 to 20 by
  // 30 is whole; 25 by 20 is not, as 25 % 10 leaves 5.
  const bool whole = w > 0 && h > 0 && out_w >= w && out_h >= h && out_w % w == 0 && out_h % h == 0;
  return whole ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD;
}

size_t BitmapCache::bytes() const {
  auto of = [](cairo_surface_t* s) {
    return s ? size_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s) : 0;
  };
  size_t n = 0;
  for (const auto& [key, s] : surfaces_) n += of(s.get());
  for (const auto& [key, t] : turn_sources_) n += of(t.padded.get());
  return n;
}

TurnSource make_turn_source(cairo_surface_t* s, const BitmapCache::Box& box) {
  TurnSource t;
  if (box.w <= 0 || box.h <= 0) return t;
  // The border moves the box by one texel: for a box at x = 5 this is 4, and padded pixel 1 is
  // surface pixel 5.
  t.x = box.x - 1;
  t.y = box.y - 1;
  t.padded = new_image(CAIRO_FORMAT_ARGB32, box.w + 2, box.h + 2, "a picture to turn");
  cairo_surface_flush(t.padded.get());
  unsigned char* to = cairo_image_surface_get_data(t.padded.get());
  const int to_stride = cairo_image_surface_get_stride(t.padded.get());
  std::fill_n(to, size_t(to_stride) * (box.h + 2), 0);
  cairo_surface_flush(s);
  const unsigned char* from = cairo_image_surface_get_data(s);
  const int from_stride = cairo_image_surface_get_stride(s);
  // The top byte of an RGB24 pixel is undefined, so it is filled in here; ARGB32 pixels keep their
  // own alpha.
  const uint32_t alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24 ? 0xFF000000u : 0;
  for (int y = 0; y < box.h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(from + size_t(box.y + y) * from_stride) + box.x;
    auto* out = reinterpret_cast<uint32_t*>(to + size_t(y + 1) * to_stride) + 1;
    for (int x = 0; x < box.w; ++x) out[x] = in[x] | alpha;
  }
  cairo_surface_mark_dirty(t.padded.get());
  // Distances by two sweeps over the eight neighbours, which with a step of 1
  // each way is exact for the larger-of-across-and-down distance.
  const int w = box.w + 1, h = box.h + 1;
  const size_t ts = size_t(to_stride) / 4;
  const auto* px = reinterpret_cast<const uint32_t*>(to);
  // 255 is both "not reached yet" and the cap: relax() only stores a smaller value, so the sum
  // never wraps in a byte.
  t.clear.assign(size_t(w) * h, 255);
  auto at = [&](int x, int y) -> uint8_t& { return t.clear[size_t(y) * w + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t* q = px + size_t(y) * ts + x;
      if (q[0] | q[1] | q[ts] | q[ts + 1]) at(x, y) = 0;
    }
  auto relax = [&](int x, int y, int nx, int ny) {
    if (nx >= 0 && nx < w && ny >= 0 && ny < h && at(nx, ny) + 1 < at(x, y)) at(x, y) = uint8_t(at(nx, ny) + 1);
  };
  // This sweep carries distances right and down, the next one left and up. If the nearest zero to
  // the start of the top row is at x = 3, places 0 to 2 are still 255 after this sweep and become
  // 3, 2 and 1 in the next.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      relax(x, y, x - 1, y - 1);
      relax(x, y, x, y - 1);
      relax(x, y, x + 1, y - 1);
      relax(x, y, x - 1, y);
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      relax(x, y, x + 1, y + 1);
      relax(x, y, x, y + 1);
      relax(x, y, x - 1, y + 1);
      relax(x, y, x + 1, y);
    }
  return t;
}

const TurnSource& BitmapCache::turn_source(cairo_surface_t* s) {
  if (auto it = turn_sources_.find(s); it != turn_sources_.end()) return it->second;
  // The reference stays valid as more entries are added, since map nodes do not move.
  return turn_sources_.emplace(s, make_turn_source(s, drawn_box(s))).first->second;
}

cairo_surface_t* BitmapCache::get(int32_t id, bool keyed, double sx, double sy) {
  // Scales are compared exactly, so even slightly different ones get surfaces of their own.
  Key key{id, keyed, sx, sy};
  if (auto it = surfaces_.find(key); it != surfaces_.end()) return it->second.get();
  const Bitmap* b = pack_.find(id);
  if (b == nullptr || b->width == 0 || b->height == 0) return nullptr;
  cairo_surface_t* made = nullptr;
  if (sx == 1.0 && sy == 1.0) {
    bool any_key = false;
    if (keyed)
      for (size_t i = 0; i + 2 < b->bgr.size() && !any_key; i += 3)
        any_key = b->bgr[i] == 0 && b->bgr[i + 1] == 0 && b->bgr[i + 2] == 0;
    // A bitmap without key-coloured pixels is opaque, which composites as a copy.
    made = new_image(any_key ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, int(b->width),
                     int(b->height), "bitmap " + std::to_string(id))
               .release();
    cairo_surface_flush(made);
    unsigned char* data = cairo_image_surface_get_data(made);
    int stride = cairo_image_surface_get_stride(made);
    for (uint32_t y = 0; y < b->height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
      for (uint32_t x = 0; x < b->width; ++x) {
        const uint8_t* px = b->pixel(x, y);
        uint32_t rgb = uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
        // Key pixels become all zero, as premultiplied alpha requires; without a key, black stays
        // opaque. Bytes 10 20 30 (hex) are stored as FF302010.
        row[x] = (any_key && rgb == 0) ? 0u : (0xFF000000u | rgb);
      }
    }
    cairo_surface_mark_dirty(made);
  } else {
    // Goes one level deep, since the default scale takes the branch above. The map keeps ownership
    // of base.
    cairo_surface_t* base = get(id, keyed);
    Size size = scaled_size(*b, sx, sy);
    int w = size.width, h = size.height;
    made = new_image(cairo_image_surface_get_format(base), w, h, "bitmap " + std::to_string(id))
               .release();
    cairo_t* cr = cairo_create(made);
    // Scales by the rounded size, not by sx and sy, so that the picture fills the surface exactly:
    // 3 pixels at 1.5 make 5, a factor of 5/3.
    cairo_scale(cr, double(w) / b->width, double(h) / b->height);
    cairo_set_source_surface(cr, base, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             scaling_filter(int(b->width), int(b->height), w, h));
    // Repeats the edge pixels outwards; otherwise the smoothing filter would blend transparency
    // into the borders.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(made);
  }
  return surfaces_.emplace(key, Surface(made)).first->second.get();
}

BitmapCache::Box BitmapCache::drawn_box(cairo_surface_t* s) {
  if (auto it = boxes_.find(s); it != boxes_.end()) return it->second;
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  Box box{0, 0, w, h};
  // Only ARGB32 can have undrawn pixels. Any alpha above 0 counts, including soft edges left by
  // scaling.
  if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      for (int x = 0; x < w; ++x)
        if (row[x] >> 24) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    }
    // The bounds are inclusive, hence the + 1: left 2 and right 4 make a width of 3. A right still
    // at -1 means that no pixel was drawn.
    box = right < 0 ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
  }
  return boxes_.emplace(s, box).first->second;
}
