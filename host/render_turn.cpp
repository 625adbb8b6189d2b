#include "host/render_turn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Sample points in 16.16 fixed point; the bilinear weights are the top 7
// bits of the fraction.
constexpr int frac_bits = 16;
constexpr double one = 65536.0;

// The four texels around a sample mixed by weights dx, dy in 0..127 (of 128),
// every channel at once: alpha and blue in one 64-bit word, red and green in
// another, each channel 16 bits apart from its neighbour so that no product
// reaches the next. Truncated, never above the largest texel.
inline uint32_t mix(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t dx, uint32_t dy) {
  const uint64_t wx = dx << 1, wy = dy << 1;  // of 256
  const uint64_t w_br = wx * wy, w_tr = wx * (256 - wy), w_bl = (256 - wx) * wy,
                 w_tl = (256 - wx) * (256 - wy);
  auto ab = [](uint32_t p) { return uint64_t(p & 0xFF0000FFu); };
  auto rg = [](uint32_t p) { return (uint64_t(p) << 16 & 0xFF00000000ull) | (p & 0xFF00u); };
  uint64_t f = ab(tl) * w_tl + ab(tr) * w_tr + ab(bl) * w_bl + ab(br) * w_br;
  uint64_t r = f & 0x0000FF0000FF0000ull;
  f = rg(tl) * w_tl + rg(tr) * w_tr + rg(bl) * w_bl + rg(br) * w_br;
  r |= (f >> 16 & 0x000000FF00000000ull) | (f & 0xFF000000ull);
  return uint32_t(r >> 16);
}

// A premultiplied pixel over another: d = s + d * (255 - alpha(s)) / 255,
// rounded, two channels at a time.
inline uint32_t over(uint32_t s, uint32_t d) {
  const uint32_t ia = 255 - (s >> 24);
  uint32_t lo = (d & 0x00FF00FFu) * ia + 0x00800080u;
  lo = ((lo + (lo >> 8 & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t hi = (d >> 8 & 0x00FF00FFu) * ia + 0x00800080u;
  hi = (hi + (hi >> 8 & 0x00FF00FFu)) & 0xFF00FF00u;
  return s + (lo | hi);
}

// The open range of x for which a + b * x lies strictly between lo and hi,
// widened by a pixel each way (the per-pixel test decides), within [x0, x1).
void narrow(double a, double b, double lo, double hi, int& x0, int& x1) {
  if (b == 0.0) {
    if (!(a > lo && a < hi)) x1 = x0;
    return;
  }
  double e0 = (lo - a) / b, e1 = (hi - a) / b;
  if (e0 > e1) std::swap(e0, e1);
  if (!(e1 > double(x0) - 2) || !(e0 < double(x1) + 2)) {
    x1 = x0;
    return;
  }
  // Within the span before converting: a near-zero b puts the ends far
  // beyond any int.
  x0 = std::max(x0, static_cast<int>(std::floor(std::max(e0, double(x0)))) - 1);
  x1 = std::min(x1, static_cast<int>(std::ceil(std::min(e1, double(x1)))) + 2);
}

}  // namespace

void turn_over(cairo_surface_t* dst, const std::vector<DeviceRect>& clip, const TurnSource& src,
               const cairo_matrix_t& m, int ox, int oy) {
  if (!src.padded) return;
  cairo_matrix_t inv = m;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return;
  // Clamped so that no product below overflows: a step of a million texels
  // a pixel is a picture far below a pixel anyway.
  auto fixed = [](double v, double limit) {
    return std::isfinite(v) ? int64_t(std::llround(std::clamp(v, -limit, limit) * one)) : int64_t(0);
  };
  // The sample point of device pixel (X, Y): the inverse at the pixel's
  // centre, less half a texel (texel centres lie at +0.5), in the padded
  // picture's texels.
  inv.x0 -= src.x;
  inv.y0 -= src.y;
  const int64_t du = fixed(inv.xx, 1e6), dv = fixed(inv.yx, 1e6);
  const int64_t step = std::max(du < 0 ? -du : du, dv < 0 ? -dv : dv);
  const auto* texels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src.padded.get()));
  const size_t tstride = size_t(cairo_image_surface_get_stride(src.padded.get())) / 4;
  // A sample's top-left texel lies in 0..reach_x-1: its four texels are inside.
  const int reach_x = cairo_image_surface_get_width(src.padded.get()) - 1;
  const int reach_y = cairo_image_surface_get_height(src.padded.get()) - 1;
  unsigned char* ddata = cairo_image_surface_get_data(dst);
  const int dstride = cairo_image_surface_get_stride(dst);
  const int dw = cairo_image_surface_get_width(dst), dh = cairo_image_surface_get_height(dst);
  for (const DeviceRect& c : clip) {
    const int y0 = std::max(c.y0, oy), y1 = std::min(c.y1, oy + dh);
    for (int y = y0; y < y1; ++y) {
      const double yc = y + 0.5;
      // At x = 0 of this row; x steps by (inv.xx, inv.yx).
      const double u_row = inv.xy * yc + inv.x0 + 0.5 * inv.xx - 0.5;
      const double v_row = inv.yy * yc + inv.y0 + 0.5 * inv.yx - 0.5;
      int x0 = std::max(c.x0, ox), x1 = std::min(c.x1, ox + dw);
      narrow(u_row, inv.xx, -1.0, double(reach_x), x0, x1);
      narrow(v_row, inv.yx, -1.0, double(reach_y), x0, x1);
      if (x0 >= x1) continue;
      const int64_t u0 = fixed(u_row, 1e12), v0 = fixed(v_row, 1e12);
      auto* row = reinterpret_cast<uint32_t*>(ddata + size_t(y - oy) * dstride);
      // Stepped in whole fixed-point units: the same as u0 + du * x exactly.
      int64_t u = u0 + du * x0, v = v0 + dv * x0;
      for (int x = x0; x < x1; ++x, u += du, v += dv) {
        const uint64_t tx = uint64_t(u >> frac_bits), ty = uint64_t(v >> frac_bits);
        if ((tx >= uint64_t(reach_x)) | (ty >= uint64_t(reach_y))) continue;
        if (const int64_t empty = src.clear[ty * size_t(reach_x) + tx]; empty > 0) {
          // The next j pixels' top-left texels lie at most ceil(j * step)
          // texels away: while that is under `empty`, they draw nothing.
          const int skip = step > 0 ? int(std::min<int64_t>(((empty - 1) << frac_bits) / step, x1 - x)) : x1 - x;
          x += skip;
          u += du * skip;
          v += dv * skip;
          continue;
        }
        const uint32_t* t0 = texels + ty * tstride + tx;
        const uint32_t tl = t0[0], tr = t0[1], bl = t0[tstride], br = t0[tstride + 1];
        // Most of a turned needle's box is key colour, most of a card flat
        // colour: four equal texels mix to themselves.
        const uint32_t s = ((tl == tr) & (tl == bl) & (tl == br))
                               ? tl
                               : mix(tl, tr, bl, br, uint32_t(u >> (frac_bits - 7)) & 0x7F,
                                     uint32_t(v >> (frac_bits - 7)) & 0x7F);
        const uint32_t a = s >> 24;
        if (a == 0) continue;
        uint32_t& d = row[x - ox];
        d = a == 255 ? s : over(s, d);
      }
    }
  }
}

bool turn_over(cairo_t* cr, const TurnSource& src, const cairo_matrix_t& m,
               const DeviceRect& bound) {
  cairo_surface_t* target = cairo_get_target(cr);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_get_group_target(cr) != target || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
    return false;
  cairo_format_t format = cairo_image_surface_get_format(target);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  if (ox != 0 || oy != 0) return false;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  cairo_restore(cr);
  bool whole_pixels = list->status == CAIRO_STATUS_SUCCESS;
  std::vector<DeviceRect> clip;
  for (int i = 0; whole_pixels && i < list->num_rectangles; ++i) {
    const cairo_rectangle_t& r = list->rectangles[i];
    DeviceRect d{int(r.x), int(r.y), int(r.x + r.width), int(r.y + r.height)};
    whole_pixels = d.x0 == r.x && d.y0 == r.y && d.x1 == r.x + r.width && d.y1 == r.y + r.height;
    if (DeviceRect in = d.cut(bound); !in.empty()) clip.push_back(in);
  }
  cairo_rectangle_list_destroy(list);
  if (!whole_pixels) return false;
  cairo_surface_flush(target);
  turn_over(target, clip, src, m);
  for (const DeviceRect& r : clip)
    cairo_surface_mark_dirty_rectangle(target, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  return true;
}
