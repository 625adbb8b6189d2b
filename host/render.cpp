#include "host/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <strings.h>

#include "host/error.h"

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

// One element being drawn: where the gauge lies on the device and the
// renderer's slot for the element.
struct Pass {
  Renderer& r;
  cairo_t* cr;
  double x, y, sx, sy;  // gauge origin in device pixels, device pixels per gauge pixel
  uint64_t updates;      // frames since the gauge was last drawn
  GaugeRenderState::Slot& slot;
};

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
  if (cairo_surface_t* s = p.r.need(e.bitmap, keyed(e), p.sx, p.sy))
    blit(p, s, e.position.x, e.position.y);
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

// The text of a string's buffer as UTF-8: the buffer holds single-byte
// characters of the Windows Western code page; bytes above 0x7f are read as
// Latin-1, control characters as spaces (a one-line format breaks no line).
std::string utf8_text(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      out += ' ';
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct Rgb {
  double r, g, b;
};
Rgb colour(uint32_t bbggrr) {
  return {(bbggrr & 0xFF) / 255.0, ((bbggrr >> 8) & 0xFF) / 255.0,
          ((bbggrr >> 16) & 0xFF) / 255.0};
}

// A string's box drawn once per text and scale: the background colour (left
// out where it is the key colour of a transparent string), then the text in
// its colour, one line centred across and down, the font's cell as high as
// the box and a digit as wide as the box over the character count. Text
// wider than the box is cut at its edges.
Surface text_image(const StringElement& s, const std::string& text, double sx, double sy) {
  int w = std::max(1, static_cast<int>(std::ceil(s.box_w * sx)));
  int h = std::max(1, static_cast<int>(std::ceil(s.box_h * sy)));
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(image.get());
  uint32_t background = s.background_colour & 0xFFFFFF;
  if (!(background == 0 && (s.head.image_flags & image_transparent))) {
    Rgb c = colour(background);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_paint(cr);
  }
  cairo_scale(cr, sx, sy);
  char face[sizeof s.font_face + 1] = {};
  std::memcpy(face, s.font_face, sizeof s.font_face);
  cairo_select_font_face(cr, font_family(face), CAIRO_FONT_SLANT_NORMAL,
                         s.font_weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 100.0);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double cell = fe.ascent + fe.descent;
  if (cell > 0 && s.box_h > 0) {
    double size = 100.0 * s.box_h / cell;
    cairo_set_font_size(cr, size);
    // The character count sets the characters' width, as the width of a
    // Windows font: a digit is the box width over the count.
    if (s.char_count > 0 && s.box_w > 0) {
      cairo_text_extents_t digit;
      cairo_text_extents(cr, "0", &digit);
      if (digit.x_advance > 0) {
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, size * (double(s.box_w) / s.char_count) / digit.x_advance, size);
        cairo_set_font_matrix(cr, &m);
      }
    }
    cairo_font_extents(cr, &fe);
    std::string utf8 = utf8_text(text);
    cairo_text_extents_t te;
    cairo_text_extents(cr, utf8.c_str(), &te);
    double left = (s.box_w - te.x_advance) / 2.0;
    double baseline = (s.box_h - (fe.ascent + fe.descent)) / 2.0 + fe.ascent;
    Rgb c = colour(s.text_colour);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, utf8.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(image.get());
  return image;
}

void draw_string(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const StringElement&>(*v.element);
  if (s.box_w <= 0 || s.box_h <= 0) return;
  auto& slot = p.slot;
  if (!slot.text_image || slot.text != v.text || slot.text_sx != p.sx || slot.text_sy != p.sy) {
    slot.text_image = text_image(s, v.text, p.sx, p.sy);
    slot.text = v.text;
    slot.text_sx = p.sx;
    slot.text_sy = p.sy;
  }
  blit(p, slot.text_image.get(), s.head.position.x, s.head.position.y);
}

void draw_slider(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const SliderElement&>(*v.element);
  cairo_surface_t* surface = p.r.need(s.head.bitmap, keyed(s.head), p.sx, p.sy);
  if (surface == nullptr) return;
  blit(p, surface, s.head.position.x + usable_shift(v.values[0] * s.x_scale),
       s.head.position.y + usable_shift(v.values[1] * s.y_scale));
}

void draw_icon(Pass& p, const ElementView& v) {
  if (!v.frame) return;
  const Element& e = *v.element;
  std::optional<int32_t> id = id_after(e.bitmap, *v.frame);
  if (!id) return;
  if (cairo_surface_t* s = p.r.need(*id, keyed(e), p.sx, p.sy))
    blit(p, s, e.position.x, e.position.y);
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

// The window at the element's position shows the image through it: at an
// axis minimum the image's top-left corner lies on the window's, at the
// maximum its bottom-right corner on the window's; the window's own picture
// is drawn over it, its pure black the opening.
void draw_moving(Pass& p, const ElementView& v) {
  const auto& m = reinterpret_cast<const MovingImageElement&>(*v.element);
  std::optional<int32_t> window_id = id_after(m.head.bitmap);
  if (!window_id) return;
  const Bitmap* image = p.r.need_bitmap(m.head.bitmap);
  const Bitmap* window = p.r.need_bitmap(*window_id);
  cairo_surface_t* image_s = p.r.need(m.head.bitmap, keyed(m.head), p.sx, p.sy);
  cairo_surface_t* window_s = p.r.need(*window_id, true, p.sx, p.sy);
  if (!image || !window || !image_s || !window_s) return;
  double dx = travel(v.values[0], m.x_min, m.x_max) * (double(image->width) - window->width);
  double dy = travel(v.values[1], m.y_min, m.y_max) * (double(image->height) - window->height);
  cairo_save(p.cr);
  clip_to(p, *window, m.head.position.x, m.head.position.y);
  blit(p, image_s, m.head.position.x - dx, m.head.position.y - dy);
  blit(p, window_s, m.head.position.x, m.head.position.y);
  cairo_restore(p.cr);
}

// The texture's middle lies at the texture centre (the element's offset from
// its position), shifted by the x and y values times their scales along the
// texture's own axes, and the texture turns about that centre by the
// rotation value times its scale; it shows through the mask at the element's
// position, whose own picture is drawn over it.
void draw_sprite(Pass& p, const ElementView& v) {
  const auto& s = reinterpret_cast<const SpriteElement&>(*v.element);
  std::optional<int32_t> mask_id = id_after(s.head.bitmap);
  if (!mask_id) return;
  const Bitmap* texture = p.r.need_bitmap(s.head.bitmap);
  const Bitmap* mask = p.r.need_bitmap(*mask_id);
  cairo_surface_t* texture_s = p.r.need(s.head.bitmap, keyed(s.head));
  cairo_surface_t* mask_s = p.r.need(*mask_id, true, p.sx, p.sy);
  if (!texture || !mask || !texture_s || !mask_s) return;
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
  blit(p, mask_s, s.head.position.x, s.head.position.y);
  cairo_restore(p.cr);
}

using DrawKind = void (*)(Pass&, const ElementView&);

// Indexed by ElementKind.
constexpr DrawKind draw_kind[] = {draw_static, draw_needle, draw_string, draw_slider,
                                  draw_icon,   draw_moving, draw_sprite};
static_assert(std::size(draw_kind) == sprite + 1);

}  // namespace

NeedleDial needle_dial(const NeedleElement& n) {
  NeedleDial dial;
  if (n.table == nullptr || n.table_count == 0) return dial;
  std::vector<uint32_t> order(n.table_count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return n.table[a].value < n.table[b].value; });
  double previous_raw = 0;
  for (uint32_t i : order) {
    const NonlinearityEntry& t = n.table[i];
    double raw = std::atan2(double(t.point.y) - n.head.position.y,
                            double(t.point.x) - n.head.position.x) * 180.0 / pi;
    double deg = raw;
    if (!dial.degrees.empty()) {
      double step = std::remainder(raw - previous_raw, 360.0);
      if (step <= -180.0) step += 360.0;
      deg = dial.degrees.back() + step;
    }
    previous_raw = raw;
    dial.values.push_back(t.value);
    dial.degrees.push_back(deg);
  }
  return dial;
}

double needle_angle(const NeedleDial& dial, double value) {
  if (!dial.has_table()) return value;
  if (std::isnan(value)) return value;
  const auto& vs = dial.values;
  if (value <= vs.front()) return dial.degrees.front();
  if (value >= vs.back()) return dial.degrees.back();
  size_t i = static_cast<size_t>(std::upper_bound(vs.begin(), vs.end(), value) - vs.begin());
  double v0 = vs[i - 1], v1 = vs[i];
  double d0 = dial.degrees[i - 1], d1 = dial.degrees[i];
  return v1 == v0 ? d1 : d0 + (d1 - d0) * (value - v0) / (v1 - v0);
}

double limit_turn(double previous, double target, double max_deg, uint64_t updates, bool wraps) {
  if (max_deg <= 0.0) return target;
  double wanted = target - previous;
  if (wraps) wanted = std::remainder(wanted, 360.0);
  double allowed = max_deg * static_cast<double>(std::min<uint64_t>(updates, 1u << 20));
  if (std::fabs(wanted) <= allowed) return target;
  return previous + std::copysign(allowed, wanted);
}

cairo_surface_t* BitmapCache::get(int32_t id, bool keyed, double sx, double sy) {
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
    made = cairo_image_surface_create(any_key ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                      int(b->width), int(b->height));
    cairo_surface_flush(made);
    unsigned char* data = cairo_image_surface_get_data(made);
    int stride = cairo_image_surface_get_stride(made);
    for (uint32_t y = 0; y < b->height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
      for (uint32_t x = 0; x < b->width; ++x) {
        const uint8_t* px = b->pixel(x, y);
        uint32_t rgb = uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
        row[x] = (any_key && rgb == 0) ? 0u : (0xFF000000u | rgb);
      }
    }
    cairo_surface_mark_dirty(made);
  } else {
    cairo_surface_t* base = get(id, keyed);
    int w = std::max(1, static_cast<int>(std::lround(b->width * sx)));
    int h = std::max(1, static_cast<int>(std::lround(b->height * sy)));
    made = cairo_image_surface_create(cairo_image_surface_get_format(base), w, h);
    cairo_t* cr = cairo_create(made);
    cairo_scale(cr, double(w) / b->width, double(h) / b->height);
    cairo_set_source_surface(cr, base, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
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
    box = right < 0 ? Box{} : Box{left, top, right - left + 1, bottom - top + 1};
  }
  return boxes_.emplace(s, box).first->second;
}

const char* font_family(const char* face) {
  struct Face {
    const char* windows;
    const char* family;
  };
  static constexpr Face faces[] = {
      {"Courier New", "Liberation Mono"},
      {"Arial", "Liberation Sans"},
      {"Quartz", "DSEG7 Classic"},
  };
  for (const Face& f : faces)
    if (strcasecmp(face, f.windows) == 0) return f.family;
  return "Liberation Sans";
}

Renderer::Renderer(const ResourcePack& pack) : pack_(pack), bitmaps_(pack) {}

cairo_surface_t* Renderer::need(int32_t id, bool keyed, double sx, double sy) {
  cairo_surface_t* s = bitmaps_.get(id, keyed, sx, sy);
  if (s == nullptr) missing_.insert(id);
  return s;
}

const Bitmap* Renderer::need_bitmap(int32_t id) {
  const Bitmap* b = pack_.find(id);
  if (b == nullptr) missing_.insert(id);
  return b;
}

std::optional<Size> Renderer::gauge_size(const GaugeHeader& g) const {
  if (g.elements == nullptr || g.elements[0] == nullptr) return std::nullopt;
  const Bitmap* b = pack_.find(g.elements[0]->bitmap);
  if (b == nullptr) return std::nullopt;
  return Size{int(b->width), int(b->height)};
}

void Renderer::draw(cairo_t* cr, const InstalledGauge& g, GaugeRenderState& state, uint64_t frame,
                    double x, double y, double sx, double sy) {
  if (state.slots.size() != g.views.size()) {
    state.slots.clear();
    state.slots.resize(g.views.size());
  }
  uint64_t updates = state.frame && frame > *state.frame ? frame - *state.frame : 0;
  state.frame = frame;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  if (std::optional<Size> size = gauge_size(*g.header)) {
    double x1 = std::round(x + size->width * sx), y1 = std::round(y + size->height * sy);
    cairo_rectangle(cr, std::round(x), std::round(y), x1 - std::round(x), y1 - std::round(y));
    cairo_clip(cr);
  }
  for (size_t i = 0; i < g.views.size(); ++i) {
    const ElementView& v = g.views[i];
    GaugeRenderState::Slot& slot = state.slots[i];
    slot.drawn = true;
    slot.asked = v.asked;
    std::copy(std::begin(v.values), std::end(v.values), slot.values);
    slot.frame = v.frame;
    if (!v.asked || v.element == nullptr || v.element->kind > sprite) continue;
    Pass pass{*this, cr, x, y, sx, sy, updates, slot};
    draw_kind[v.element->kind](pass, v);
  }
  cairo_restore(cr);
}

bool gauge_changed(const InstalledGauge& g, const GaugeRenderState& state) {
  if (state.slots.size() != g.views.size()) return true;
  for (size_t i = 0; i < g.views.size(); ++i) {
    const ElementView& v = g.views[i];
    const GaugeRenderState::Slot& slot = state.slots[i];
    if (!slot.drawn || slot.asked != v.asked) return true;
    if (!v.asked) continue;
    if (!std::equal(std::begin(v.values), std::end(v.values), slot.values) || slot.frame != v.frame)
      return true;
    if (v.element->kind == string && slot.text != v.text) return true;
    if (v.element->kind == needle && slot.dial) {
      double target = needle_angle(*slot.dial, v.values[0]);
      if (std::isfinite(target) && slot.angle != target) return true;
    }
  }
  return false;
}

Surface render_gauge(Renderer& r, const InstalledGauge& g, GaugeRenderState& state,
                     uint64_t frame, double scale) {
  Size size = r.gauge_size(*g.header).value_or(Size{1, 1});
  int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_t* cr = cairo_create(image.get());
  r.draw(cr, g, state, frame, 0, 0, scale, scale);
  cairo_destroy(cr);
  cairo_surface_flush(image.get());
  return image;
}

// Fontconfig, under cairo's font selection, keeps its configuration for the
// life of the process; the leak checker of sanitized builds is told so, and
// checks everything else. Every program that draws text links this file.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

void write_png(cairo_surface_t* image, const std::string& path) {
  cairo_status_t status = cairo_surface_write_to_png(image, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    throw HostError(path + ": cannot write the PNG file (" + cairo_status_to_string(status) + ")");
}
