#include "host/render_kinds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "host/element_kinds.h"
#include "host/render_turn.h"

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

// The device pixels place() covers.
DeviceRect place_box(Pass& p, int32_t id, bool keyed, double gx, double gy) {
  const Bitmap* b = p.r.bitmaps().bitmap(id);
  if (b == nullptr || b->width == 0 || b->height == 0) {
    p.r.need(id, keyed);  // named as missing
    return {};
  }
  Size size = scaled_size(*b, p.sx, p.sy);
  int x0 = static_cast<int>(std::round(p.x + gx * p.sx));
  int y0 = static_cast<int>(std::round(p.y + gy * p.sy));
  return {x0, y0, x0 + size.width, y0 + size.height};
}

// The device box around the part of a surface that holds drawn pixels
// (BitmapCache::drawn_box) put through `m`, one pixel more each side for the
// bilinear filter's reach; empty when the surface has none.
DeviceRect turned_box(Pass& p, cairo_surface_t* s, const cairo_matrix_t& m) {
  BitmapCache::Box b = p.r.bitmaps().drawn_box(s);
  if (b.w == 0 || b.h == 0) return {};
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (auto [cx, cy] : {std::pair{b.x, b.y}, {b.x + b.w, b.y}, {b.x, b.y + b.h}, {b.x + b.w, b.y + b.h}}) {
    double dx = cx, dy = cy;
    cairo_matrix_transform_point(&m, &dx, &dy);
    x0 = std::min(x0, dx);
    y0 = std::min(y0, dy);
    x1 = std::max(x1, dx);
    y1 = std::max(y1, dy);
  }
  // Far beyond any panel: nothing of it is shown (and no int overflows).
  constexpr double far = 1 << 24;
  x0 = std::clamp(x0, -far, far), x1 = std::clamp(x1, -far, far);
  y0 = std::clamp(y0, -far, far), y1 = std::clamp(y1, -far, far);
  return {int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1)) + 1,
          int(std::ceil(y1)) + 1};
}

// Paints a surface through `m` (its pixels to device pixels), sampled
// bilinearly, by our own loop (host/render_turn.h) where the target allows,
// else by the drawing library. The work is bounded by turned_box (a pointer
// in a large, mostly key-coloured texture costs only its own pixels), and
// painting within a box needs no polygon of the bitmap's edges.
void paint_turned(Pass& p, cairo_surface_t* s, const cairo_matrix_t& m) {
  DeviceRect box = turned_box(p, s, m);
  if (box.empty()) return;
  // What the element shows of it, whatever part this paint is clipped to.
  const DeviceRect bound = box.cut(p.slot.box);
  if (bound.empty()) return;
  auto& turned = p.slot.turned;
  if (turned.same(s, m, bound)) {
    if (!turned.picture) {
      turned.picture = new_image(CAIRO_FORMAT_ARGB32, bound.x1 - bound.x0, bound.y1 - bound.y0,
                                 "a turned picture");
      turn_over(turned.picture.get(), {bound}, p.r.bitmaps().turn_source(s), m, bound.x0, bound.y0);
      cairo_surface_mark_dirty(turned.picture.get());
    }
    cairo_save(p.cr);
    cairo_identity_matrix(p.cr);
    cairo_set_source_surface(p.cr, turned.picture.get(), bound.x0, bound.y0);
    cairo_paint(p.cr);
    cairo_restore(p.cr);
    return;
  }
  turned.from = s;
  turned.m = m;
  turned.bound = bound;
  turned.picture.reset();
  if (turn_over(p.cr, p.r.bitmaps().turn_source(s), m, bound)) return;
  cairo_save(p.cr);
  cairo_identity_matrix(p.cr);
  cairo_rectangle(p.cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
  cairo_clip(p.cr);
  cairo_set_matrix(p.cr, &m);
  cairo_set_source_surface(p.cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(p.cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(p.cr);
  cairo_restore(p.cr);
}

// A needle's bitmap pixels to device pixels at `angle` degrees: the pivot
// offset on the element's position, turned clockwise.
cairo_matrix_t needle_matrix(const Pass& p, const NeedleElement& n, double angle) {
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, p.x, p.y);
  cairo_matrix_scale(&m, p.sx, p.sy);
  cairo_matrix_translate(&m, n.head.position.x, n.head.position.y);
  cairo_matrix_rotate(&m, radians(std::fmod(angle, 360.0)));
  cairo_matrix_translate(&m, -n.head.offset.x, -n.head.offset.y);
  return m;
}

DeviceRect prepare_static(Pass& p, const ElementView& v) {
  const Element& e = *v.element;
  return place_box(p, e.bitmap, keyed(e), e.position.x, e.position.y);
}

void draw_static(Pass& p, const ElementView& v) {
  const Element& e = *v.element;
  place(p, e.bitmap, keyed(e), e.position.x, e.position.y);
}

// Moves the needle towards its value, at most its largest turn per update.
DeviceRect prepare_needle(Pass& p, const ElementView& v) {
  const auto& n = reinterpret_cast<const NeedleElement&>(*v.element);
  if (!p.slot.dial) p.slot.dial = needle_dial(n);
  double target = needle_angle(*p.slot.dial, v.values[0]);
  if (!std::isfinite(target)) target = p.slot.angle.value_or(0.0);
  p.slot.angle = p.slot.angle ? limit_turn(*p.slot.angle, target, n.max_turn_deg, p.updates,
                                           !p.slot.dial->has_table())
                              : target;
  cairo_surface_t* s = p.r.need(n.head.bitmap, keyed(n.head));
  if (s == nullptr) return {};
  return turned_box(p, s, needle_matrix(p, n, *p.slot.angle));
}

void draw_needle(Pass& p, const ElementView& v) {
  const auto& n = reinterpret_cast<const NeedleElement&>(*v.element);
  cairo_surface_t* s = p.r.need(n.head.bitmap, keyed(n.head));
  if (s == nullptr || !p.slot.angle) return;
  paint_turned(p, s, needle_matrix(p, n, *p.slot.angle));
}

// Makes the string's picture when its text or size changed.
DeviceRect prepare_string(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const StringElement&>(*v.element);
  if (s.box_w <= 0 || s.box_h <= 0) return {};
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
  int x0 = static_cast<int>(std::round(p.x + s.head.position.x * p.sx));
  int y0 = static_cast<int>(std::round(p.y + s.head.position.y * p.sy));
  return {x0, y0, x0 + static_cast<int>(std::ceil(s.box_w * p.sx)),
          y0 + static_cast<int>(std::ceil(s.box_h * p.sy))};
}

void draw_string(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const StringElement&>(*v.element);
  const auto& slot = p.slot;
  if (!slot.text_image) return;
  if (slot.text_sx == p.sx && slot.text_sy == p.sy) {
    blit(p, slot.text_image.get(), s.head.position.x, s.head.position.y);
  } else {
    paint_scaled(p, slot.text_image.get(), std::round(p.x + s.head.position.x * p.sx),
                 std::round(p.y + s.head.position.y * p.sy),
                 static_cast<int>(std::ceil(s.box_w * p.sx)), static_cast<int>(std::ceil(s.box_h * p.sy)));
  }
}

struct At {
  double x, y;
};

// Where a slider's bitmap lies in gauge pixels.
At slider_at(const ElementView& v) {
  const auto& s = reinterpret_cast<const SliderElement&>(*v.element);
  return {s.head.position.x + usable_shift(v.values[0] * s.x_scale),
          s.head.position.y + usable_shift(v.values[1] * s.y_scale)};
}

DeviceRect prepare_slider(Pass& p, const ElementView& v) {
  At at = slider_at(v);
  return place_box(p, v.element->bitmap, keyed(*v.element), at.x, at.y);
}

void draw_slider(Pass& p, const ElementView& v) {
  At at = slider_at(v);
  place(p, v.element->bitmap, keyed(*v.element), at.x, at.y);
}

// An icon's bitmap: its frame after the element's own; none when hidden.
std::optional<int32_t> icon_bitmap(const ElementView& v) {
  if (!v.frame) return std::nullopt;
  return id_after(v.element->bitmap, *v.frame);
}

DeviceRect prepare_icon(Pass& p, const ElementView& v) {
  std::optional<int32_t> id = icon_bitmap(v);
  if (!id) return {};
  return place_box(p, *id, keyed(*v.element), v.element->position.x, v.element->position.y);
}

void draw_icon(Pass& p, const ElementView& v) {
  std::optional<int32_t> id = icon_bitmap(v);
  if (!id) return;
  place(p, *id, keyed(*v.element), v.element->position.x, v.element->position.y);
}

// How far along its range a moving image's axis stands, 0 at the minimum and
// 1 at the maximum, held at the ends.
double travel(double value, double min, double max) {
  if (!std::isfinite(value) || min == max || !std::isfinite(max - min)) return 0.0;
  return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

// A window bitmap's rectangle at gauge pixel (gx, gy).
DeviceRect window_rect(const Pass& p, const Bitmap& window, double gx, double gy) {
  return {static_cast<int>(std::round(p.x + gx * p.sx)), static_cast<int>(std::round(p.y + gy * p.sy)),
          static_cast<int>(std::round(p.x + (gx + window.width) * p.sx)),
          static_cast<int>(std::round(p.y + (gy + window.height) * p.sy))};
}

// Clips to a window bitmap's rectangle at gauge pixel (gx, gy).
void clip_to(Pass& p, const Bitmap& window, double gx, double gy) {
  DeviceRect r = window_rect(p, window, gx, gy);
  cairo_rectangle(p.cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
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
// A sprite's texture pixels to device pixels; none when a texture scale of 0
// leaves nothing to draw.
std::optional<cairo_matrix_t> sprite_matrix(const Pass& p, const SpriteElement& s,
                                            const ElementView& v, const Bitmap& texture) {
  double rotation = v.values[2] * s.rot_scale;
  if (!std::isfinite(rotation)) rotation = 0.0;
  double tx = std::isfinite(s.texture_scale_x) ? s.texture_scale_x : 1.0;
  double ty = std::isfinite(s.texture_scale_y) ? s.texture_scale_y : 1.0;
  if (tx == 0.0 || ty == 0.0) return std::nullopt;
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, p.x, p.y);
  cairo_matrix_scale(&m, p.sx, p.sy);
  cairo_matrix_translate(&m, s.head.position.x + s.head.offset.x, s.head.position.y + s.head.offset.y);
  cairo_matrix_rotate(&m, -radians(std::fmod(rotation, 360.0)));
  cairo_matrix_translate(&m, usable_shift(v.values[0] * s.x_scale), usable_shift(v.values[1] * s.y_scale));
  cairo_matrix_scale(&m, tx, ty);
  cairo_matrix_translate(&m, -double(texture.width) / 2.0, -double(texture.height) / 2.0);
  return m;
}

void draw_sprite(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const SpriteElement&>(*v.element);
  std::optional<Windowed> w = windowed(p, s.head);
  if (!w) return;
  // The texture turns and scales as it is painted: its surface is unscaled.
  cairo_surface_t* texture_s = p.r.need(s.head.bitmap, keyed(s.head));
  cairo_save(p.cr);
  clip_to(p, *w->window, s.head.position.x, s.head.position.y);
  if (std::optional<cairo_matrix_t> m = sprite_matrix(p, s, v, *w->image); m && texture_s)
    paint_turned(p, texture_s, *m);
  place(p, w->window_id, true, s.head.position.x, s.head.position.y);
  cairo_restore(p.cr);
}

// A moving image and a sprite draw within their window or mask.
DeviceRect prepare_windowed(Pass& p, const ElementView& v) {
  std::optional<Windowed> w = windowed(p, *v.element);
  if (!w) return {};
  return window_rect(p, *w->window, v.element->position.x, v.element->position.y);
}

using DrawKind = void (*)(Pass&, const ElementView&);

// Indexed by ElementKind.
constexpr DrawKind draw_kind[] = {draw_static, draw_needle, draw_string, draw_slider,
                                  draw_icon,   draw_moving, draw_sprite};
static_assert(std::size(draw_kind) == element_kind_count);

using PrepareKind = DeviceRect (*)(Pass&, const ElementView&);
constexpr PrepareKind prepare_kind[] = {prepare_static, prepare_needle,   prepare_string,
                                        prepare_slider, prepare_icon,     prepare_windowed,
                                        prepare_windowed};
static_assert(std::size(prepare_kind) == element_kind_count);

}  // namespace

DeviceRect prepare_element(Pass& p, const ElementView& v) {
  if (v.element == nullptr || !known_kind(v.element->kind)) return {};
  return prepare_kind[v.element->kind](p, v);
}

void draw_element(Pass& p, const ElementView& v) {
  if (v.element != nullptr && known_kind(v.element->kind)) draw_kind[v.element->kind](p, v);
}
