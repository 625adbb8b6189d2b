#include "host/render_kinds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "host/element_kinds.h"

namespace {

constexpr double pi = 3.14159265358979323846;
double radians(double deg) { return deg * pi / 180.0; }

// Element values come from module callbacks: a NaN or an infinity would put
// the cairo context into an error state and end all drawing of the frame, and
// a shift beyond any panel would overflow cairo's fixed-point coordinates.
constexpr double largest_shift_px = 32768.0;
double usable_shift(double v) {
  if (!std::isfinite(v)) return 0.0;
  return std::clamp(v, -largest_shift_px, largest_shift_px);
}

bool keyed(const Element& e) { return (e.image_flags & image_transparent) != 0; }

// An id after an element's bitmap: its window or mask, or an icon's frame.
// Past the last 32-bit id there is none.
std::optional<int32_t> id_after(int32_t id, uint32_t steps = 1) {
  int64_t next = int64_t(id) + steps;
  if (next > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(next);
}

// A pre-scaled surface at gauge pixel (gx, gy), on whole device pixels.
void blit(Pass& p, cairo_surface_t* s, double gx, double gy) {
  cairo_set_source_surface(p.cr, s, std::round(p.x + gx * p.sx), std::round(p.y + gy * p.sy));
  cairo_paint(p.cr);
}

// A surface painted to fill w by h device pixels at (ox, oy).
void paint_scaled(Pass& p, cairo_surface_t* s, double ox, double oy, int w, int h) {
  cairo_save(p.cr);
  cairo_rectangle(p.cr, ox, oy, w, h);
  cairo_clip(p.cr);
  cairo_translate(p.cr, ox, oy);
  cairo_scale(p.cr, double(w) / cairo_image_surface_get_width(s),
              double(h) / cairo_image_surface_get_height(s));
  cairo_set_source_surface(p.cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(p.cr),
                           scaling_filter(cairo_image_surface_get_width(s),
                                          cairo_image_surface_get_height(s), w, h));
  cairo_pattern_set_extend(cairo_get_source(p.cr), CAIRO_EXTEND_PAD);
  cairo_paint(p.cr);
  cairo_restore(p.cr);
}

// Whether a picture of this many device pixels is made whole at the gauge's
// scale: unless it is larger than what the gauge shows and the floor.
bool made_whole(const Pass& p, double px) { return px <= std::max(p.shown_px, prescaled_floor_px); }

// A bitmap at gauge pixel (gx, gy), at the gauge's scale on whole device
// pixels: made at that scale once, or when that would be larger than what
// the gauge shows, painted scaled from its own pixels.
void place(Pass& p, int32_t id, bool keyed, double gx, double gy) {
  const Bitmap* b = p.r.bitmaps().bitmap(id);
  Size size = b != nullptr ? scaled_size(*b, p.sx, p.sy) : Size{};
  if (b == nullptr || b->width == 0 || b->height == 0 ||
      made_whole(p, double(size.width) * size.height)) {
    if (cairo_surface_t* s = p.r.need(id, keyed, p.sx, p.sy)) blit(p, s, gx, gy);
    return;
  }
  if (cairo_surface_t* s = p.r.need(id, keyed))
    paint_scaled(p, s, std::round(p.x + gx * p.sx), std::round(p.y + gy * p.sy), size.width,
                 size.height);
}

// Moves user space to gauge pixels.
void to_gauge(Pass& p) {
  cairo_translate(p.cr, p.x, p.y);
  cairo_scale(p.cr, p.sx, p.sy);
}

// Paints a bitmap through the current transformation, sampled bilinearly.
// The work is bounded by a device box around the turned part of the bitmap
// that holds drawn pixels (a pointer in a large, mostly key-coloured texture
// costs only its own pixels), and painting within a box needs no polygon of
// the bitmap's edges.
void paint_turned(Pass& p, cairo_surface_t* s) {
  BitmapCache::Box b = p.r.bitmaps().drawn_box(s);
  if (b.w == 0 || b.h == 0) return;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (auto [cx, cy] : {std::pair{b.x, b.y}, {b.x + b.w, b.y}, {b.x, b.y + b.h}, {b.x + b.w, b.y + b.h}}) {
    double dx = cx, dy = cy;
    cairo_user_to_device(p.cr, &dx, &dy);
    x0 = std::min(x0, dx);
    y0 = std::min(y0, dy);
    x1 = std::max(x1, dx);
    y1 = std::max(y1, dy);
  }
  cairo_matrix_t turned;
  cairo_get_matrix(p.cr, &turned);
  cairo_save(p.cr);
  cairo_identity_matrix(p.cr);
  // One pixel more each side for the bilinear filter's reach.
  x0 = std::floor(x0) - 1;
  y0 = std::floor(y0) - 1;
  cairo_rectangle(p.cr, x0, y0, std::ceil(x1) + 1 - x0, std::ceil(y1) + 1 - y0);
  cairo_clip(p.cr);
  cairo_set_matrix(p.cr, &turned);
  cairo_set_source_surface(p.cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(p.cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(p.cr);
  cairo_restore(p.cr);
}

void draw_static(Pass& p, const ElementView& v) {
  const Element& e = *v.element;
  place(p, e.bitmap, keyed(e), e.position.x, e.position.y);
}

void draw_needle(Pass& p, const ElementView& v) {
  const auto& n = reinterpret_cast<const NeedleElement&>(*v.element);
  if (!p.slot.dial) p.slot.dial = needle_dial(n);
  double target = needle_angle(*p.slot.dial, v.values[0]);
  if (!std::isfinite(target)) target = p.slot.angle.value_or(0.0);
  double angle = p.slot.angle ? limit_turn(*p.slot.angle, target, n.max_turn_deg, p.updates,
                                           !p.slot.dial->has_table())
                              : target;
  p.slot.angle = angle;
  const Bitmap* b = p.r.need_bitmap(n.head.bitmap);
  cairo_surface_t* s = p.r.need(n.head.bitmap, keyed(n.head));
  if (b == nullptr || s == nullptr) return;
  cairo_save(p.cr);
  to_gauge(p);
  cairo_translate(p.cr, n.head.position.x, n.head.position.y);
  cairo_rotate(p.cr, radians(std::fmod(angle, 360.0)));
  cairo_translate(p.cr, -n.head.offset.x, -n.head.offset.y);
  paint_turned(p, s);
  cairo_restore(p.cr);
}

void draw_string(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const StringElement&>(*v.element);
  if (s.box_w <= 0 || s.box_h <= 0) return;
  auto& slot = p.slot;
  // A box larger than what the gauge shows is drawn smaller and painted up.
  double px = std::ceil(s.box_w * p.sx) * std::ceil(s.box_h * p.sy);
  double k = made_whole(p, px) ? 1.0 : std::sqrt(std::max(p.shown_px, prescaled_floor_px) / px);
  double tsx = p.sx * k, tsy = p.sy * k;
  if (!slot.text_image || slot.text != v.text || slot.text_sx != tsx || slot.text_sy != tsy) {
    slot.text_image = text_image(s, v.text, tsx, tsy);
    slot.text = v.text;
    slot.text_sx = tsx;
    slot.text_sy = tsy;
  }
  if (k == 1.0) {
    blit(p, slot.text_image.get(), s.head.position.x, s.head.position.y);
  } else {
    paint_scaled(p, slot.text_image.get(), std::round(p.x + s.head.position.x * p.sx),
                 std::round(p.y + s.head.position.y * p.sy),
                 static_cast<int>(std::ceil(s.box_w * p.sx)), static_cast<int>(std::ceil(s.box_h * p.sy)));
  }
}

void draw_slider(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const SliderElement&>(*v.element);
  place(p, s.head.bitmap, keyed(s.head), s.head.position.x + usable_shift(v.values[0] * s.x_scale),
        s.head.position.y + usable_shift(v.values[1] * s.y_scale));
}

void draw_icon(Pass& p, const ElementView& v) {
  if (!v.frame) return;
  const Element& e = *v.element;
  std::optional<int32_t> id = id_after(e.bitmap, *v.frame);
  if (!id) return;
  place(p, *id, keyed(e), e.position.x, e.position.y);
}

// How far along its range a moving image's axis stands, 0 at the minimum and
// 1 at the maximum, held at the ends.
double travel(double value, double min, double max) {
  if (!std::isfinite(value) || min == max || !std::isfinite(max - min)) return 0.0;
  return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

// Clips to a window bitmap's rectangle at gauge pixel (gx, gy).
void clip_to(Pass& p, const Bitmap& window, double gx, double gy) {
  double x0 = std::round(p.x + gx * p.sx), y0 = std::round(p.y + gy * p.sy);
  double x1 = std::round(p.x + (gx + window.width) * p.sx);
  double y1 = std::round(p.y + (gy + window.height) * p.sy);
  cairo_rectangle(p.cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(p.cr);
}

// An element's bitmap and the one after it, a moving image's window or a
// sprite's mask (always keyed): none when either is missing or has no
// pixels.
struct Windowed {
  int32_t window_id;
  const Bitmap* image;
  const Bitmap* window;
};
std::optional<Windowed> windowed(Pass& p, const Element& head) {
  std::optional<int32_t> window_id = id_after(head.bitmap);
  if (!window_id) return std::nullopt;
  Windowed w{*window_id, p.r.need_bitmap(head.bitmap), p.r.need_bitmap(*window_id)};
  bool image_drawn = w.image && w.image->width > 0 && w.image->height > 0;
  bool window_drawn = w.window && w.window->width > 0 && w.window->height > 0;
  if (image_drawn && window_drawn) return w;
  if (w.image) p.r.need(head.bitmap, keyed(head));  // names one with no pixels as missing
  if (w.window) p.r.need(*window_id, true);
  return std::nullopt;
}

// The window at the element's position shows the image through it: at an
// axis minimum the image's top-left corner lies on the window's, at the
// maximum its bottom-right corner on the window's; the window's own picture
// is drawn over it, its pure black the opening.
void draw_moving(Pass& p, const ElementView& v) {
  const auto& m = reinterpret_cast<const MovingImageElement&>(*v.element);
  std::optional<Windowed> w = windowed(p, m.head);
  if (!w) return;
  double dx = travel(v.values[0], m.x_min, m.x_max) * (double(w->image->width) - w->window->width);
  double dy = travel(v.values[1], m.y_min, m.y_max) * (double(w->image->height) - w->window->height);
  cairo_save(p.cr);
  clip_to(p, *w->window, m.head.position.x, m.head.position.y);
  place(p, m.head.bitmap, keyed(m.head), m.head.position.x - dx, m.head.position.y - dy);
  place(p, w->window_id, true, m.head.position.x, m.head.position.y);
  cairo_restore(p.cr);
}

// The texture's middle lies at the texture centre (the element's offset from
// its position), shifted by the x and y values times their scales along the
// texture's own axes, and the texture turns about that centre by the
// rotation value times its scale; it shows through the mask at the element's
// position, whose own picture is drawn over it.
void draw_sprite(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const SpriteElement&>(*v.element);
  std::optional<Windowed> w = windowed(p, s.head);
  if (!w) return;
  const Bitmap* texture = w->image;
  const Bitmap* mask = w->window;
  // The texture turns and scales as it is painted: its surface is unscaled.
  cairo_surface_t* texture_s = p.r.need(s.head.bitmap, keyed(s.head));
  double rotation = v.values[2] * s.rot_scale;
  if (!std::isfinite(rotation)) rotation = 0.0;
  double tx = std::isfinite(s.texture_scale_x) ? s.texture_scale_x : 1.0;
  double ty = std::isfinite(s.texture_scale_y) ? s.texture_scale_y : 1.0;
  cairo_save(p.cr);
  clip_to(p, *mask, s.head.position.x, s.head.position.y);
  cairo_save(p.cr);
  to_gauge(p);
  cairo_translate(p.cr, s.head.position.x + s.head.offset.x, s.head.position.y + s.head.offset.y);
  cairo_rotate(p.cr, -radians(std::fmod(rotation, 360.0)));
  cairo_translate(p.cr, usable_shift(v.values[0] * s.x_scale), usable_shift(v.values[1] * s.y_scale));
  if (tx != 0.0 && ty != 0.0) {
    cairo_scale(p.cr, tx, ty);
    cairo_translate(p.cr, -double(texture->width) / 2.0, -double(texture->height) / 2.0);
    paint_turned(p, texture_s);
  }
  cairo_restore(p.cr);
  place(p, w->window_id, true, s.head.position.x, s.head.position.y);
  cairo_restore(p.cr);
}

using DrawKind = void (*)(Pass&, const ElementView&);

// Indexed by ElementKind.
constexpr DrawKind draw_kind[] = {draw_static, draw_needle, draw_string, draw_slider,
                                  draw_icon,   draw_moving, draw_sprite};
static_assert(std::size(draw_kind) == element_kind_count);

}  // namespace

void draw_element(Pass& p, const ElementView& v) {
  if (v.element != nullptr && known_kind(v.element->kind)) draw_kind[v.element->kind](p, v);
}
