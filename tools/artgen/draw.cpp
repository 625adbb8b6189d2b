/*
 * Draws flat pictures with cairo: plain shapes, text, dial scales and panel fittings such as
 * knobs, lamps and screws. A Canvas owns one image surface and its context, and the helpers paint
 * straight onto it, so whatever is drawn later covers what lies beneath. A helper sets its own
 * colour or gradient before it paints, so callers need not care what the previous one left in the
 * context. For dials, a Scale turns a value into an angle, dial_x and dial_y turn the angle into a
 * point, and the scale functions draw there. Apart from the canvas, the one shared state is the
 * list of registered pictures behind table().
 */
#include "tools/artgen/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace art {

namespace {
constexpr double pi = 3.14159265358979323846;
double rad(double deg) { return deg * pi / 180.0; }

// Only the corner arcs are given; cairo joins the end of one arc to the start of the next with a
// straight line, which makes the sides. The radius is cut to half the shorter side so that
// opposite corners cannot overlap.
void path_rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// The chosen face and size stay in the context, so both measuring and drawing call this first to
// work with the same font.
void select_font(cairo_t* cr, Font font, double size) {
  const char* face = "Liberation Sans";
  cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_NORMAL;
  switch (font) {
    case Font::sans: break;
    case Font::sans_bold: weight = CAIRO_FONT_WEIGHT_BOLD; break;
    case Font::mono: face = "Liberation Mono"; break;
    case Font::mono_bold: face = "Liberation Mono"; weight = CAIRO_FONT_WEIGHT_BOLD; break;
    case Font::seg7: face = "DSEG7 Classic"; break;
  }
  cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, weight);
  cairo_set_font_size(cr, size);
}

// %g drops trailing zeros, so 2.50 reads 2.5 and 3.0 reads 3. It keeps six significant digits, and
// a value of 1000000 would read 1e+06.
std::string number_label(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

// A factor below 1 darkens and one above 1 lightens; the clamp holds each channel within 0 to 255,
// so 200 at 1.8 gives 255, not 360.
Rgb shade(Rgb c, double f) {
  auto s = [f](double v) { return std::clamp(v * f, 0.0, 255.0); };
  return {s(c.r), s(c.g), s(c.b)};
}

// The surface has no alpha and starts out black. Keyed pictures depend on that: pixels that are
// never painted stay black, the key colour, and an open window is simply a canvas left alone.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
  cairo_set_font_options(cr_, fo);
  cairo_font_options_destroy(fo);
}

// The context holds its own reference to the surface, so the one taken in the constructor has to
// be released separately.
Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Channels run from 0 to 255 here, from 0 to 1 in cairo.
void set_colour(Canvas& c, Rgb k) { cairo_set_source_rgb(c.cr(), k.r / 255, k.g / 255, k.b / 255); }

void fill(Canvas& c, Rgb k) {
  set_colour(c, k);
  cairo_paint(c.cr());
}

void rect(Canvas& c, double x, double y, double w, double h, Rgb k) {
  set_colour(c, k);
  cairo_rectangle(c.cr(), x, y, w, h);
  cairo_fill(c.cr());
}

void rect_outline(Canvas& c, double x, double y, double w, double h, Rgb k, double line) {
  set_colour(c, k);
  cairo_set_line_width(c.cr(), line);
  // A stroke is centred on its path, so the path is moved in by half the line width to keep the
  // whole line inside the rectangle. At x 0 with a 1 px line it runs along 0.5 and fills exactly
  // the first pixel column.
  cairo_rectangle(c.cr(), x + line / 2, y + line / 2, w - line, h - line);
  cairo_stroke(c.cr());
}

void rounded_rect(Canvas& c, double x, double y, double w, double h, double r, Rgb k) {
  set_colour(c, k);
  path_rounded(c.cr(), x, y, w, h, r);
  cairo_fill(c.cr());
}

void circle(Canvas& c, double cx, double cy, double r, Rgb k) {
  set_colour(c, k);
  cairo_new_sub_path(c.cr());
  cairo_arc(c.cr(), cx, cy, r, 0, 2 * pi);
  cairo_fill(c.cr());
}

// The line straddles r: radius 85 with a 1 px line covers 84.5 to 85.5.
void ring(Canvas& c, double cx, double cy, double r, Rgb k, double line) {
  set_colour(c, k);
  cairo_set_line_width(c.cr(), line);
  cairo_new_sub_path(c.cr());
  cairo_arc(c.cr(), cx, cy, r, 0, 2 * pi);
  cairo_stroke(c.cr());
}

void line(Canvas& c, double x0, double y0, double x1, double y1, Rgb k, double width) {
  set_colour(c, k);
  cairo_set_line_width(c.cr(), width);
  // Butt caps end the line exactly at its two points, so tick lengths come out as given.
  cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_BUTT);
  cairo_move_to(c.cr(), x0, y0);
  cairo_line_to(c.cr(), x1, y1);
  cairo_stroke(c.cr());
}

// The list holds x and y in turn and must have at least one pair, since the first is read
// unchecked. A leftover single number at the end is ignored, and the outline closes itself.
void polygon(Canvas& c, std::initializer_list<double> xy, Rgb k) {
  set_colour(c, k);
  const double* p = xy.begin();
  cairo_move_to(c.cr(), p[0], p[1]);
  for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(c.cr(), p[i], p[i + 1]);
  cairo_close_path(c.cr());
  cairo_fill(c.cr());
}

double text_width(Canvas& c, std::string_view s, Font font, double size) {
  std::string str(s);
  select_font(c.cr(), font, size);
  cairo_text_extents_t e;
  cairo_text_extents(c.cr(), str.c_str(), &e);
  // The advance, unlike the inked width, counts spaces, so pieces of text can be set end to end by
  // adding up their widths.
  return e.x_advance;
}

void text(Canvas& c, double x, double y, std::string_view s, Font font, double size, Rgb k,
          Align align) {
  std::string str(s);
  cairo_t* cr = c.cr();
  select_font(cr, font, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, str.c_str(), &e);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double cap = size * 0.72;  // capital height of the Liberation faces
  double left = x;
  if (align == Align::centre) left = x - e.x_advance / 2;
  if (align == Align::right) left = x - e.x_advance;
  set_colour(c, k);
  // cairo places text by its baseline, while y here is the middle of the capitals. At size 10 the
  // capitals are 7.2 high, so the baseline goes 3.6 below y.
  cairo_move_to(cr, left, y + cap / 2);
  cairo_show_text(cr, str.c_str());
  // cairo leaves a current point after the last glyph; clearing it keeps the next path from
  // starting there.
  cairo_new_path(cr);
}

void text_turned(Canvas& c, double x, double y, double deg, std::string_view s, Font font,
                 double size, Rgb k) {
  cairo_save(c.cr());
  // Moving the origin to the point before rotating makes the text turn about its own middle.
  // Positive angles turn clockwise because y grows downward.
  cairo_translate(c.cr(), x, y);
  cairo_rotate(c.cr(), rad(deg));
  text(c, 0, 0, s, font, size, k, Align::centre);
  cairo_restore(c.cr());
}

void section(Canvas& c, double x, double y, double w, double h, std::string_view title,
             double size) {
  cairo_t* cr = c.cr();
  // The gap in the top edge is the title's width plus 3 px on either side. Without a title it is
  // zero and the outline meets itself at the middle.
  double tw = title.empty() ? 0 : text_width(c, title, Font::sans_bold, size) + 6;
  double mid = x + w / 2;
  set_colour(c, legend_white);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, mid - tw / 2, y + 0.5);
  cairo_line_to(cr, x + 0.5, y + 0.5);
  cairo_line_to(cr, x + 0.5, y + h - 0.5);
  cairo_line_to(cr, x + w - 0.5, y + h - 0.5);
  cairo_line_to(cr, x + w - 0.5, y + 0.5);
  cairo_line_to(cr, mid + tw / 2, y + 0.5);
  cairo_stroke(cr);
  if (!title.empty()) text(c, mid, y + 0.5, title, Font::sans_bold, size, legend_white);
}

void legend_plate(Canvas& c, double x, double y, double w, double h, std::string_view caption,
                  double size) {
  rect(c, x, y, w, h, panel_dark);
  text(c, x + w / 2, y + h / 2, caption, Font::sans_bold, size, legend_white);
}

void screw(Canvas& c, double cx, double cy, double r) {
  circle(c, cx, cy, r, panel_light);
  ring(c, cx, cy, r - 0.5, shade(panel_light, 0.6), 1);
  line(c, cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7, shade(panel_light, 0.4), 1);
}

void corner_screws(Canvas& c, double inset, double r) {
  double w = c.width(), h = c.height();
  screw(c, inset, inset, r);
  screw(c, w - inset, inset, r);
  screw(c, inset, h - inset, r);
  screw(c, w - inset, h - inset, r);
}

// The frame lies outside the given rectangle, width pixels on each side. Its two L-shaped halves
// meet along the diagonals at the top right and bottom left corners.
void bezel(Canvas& c, double x, double y, double w, double h, double width) {
  cairo_t* cr = c.cr();
  // Lit from the top left: light upper and left edges, dark lower and right.
  set_colour(c, panel_light);
  cairo_move_to(cr, x - width, y - width);
  cairo_line_to(cr, x + w + width, y - width);
  cairo_line_to(cr, x + w, y);
  cairo_line_to(cr, x, y);
  cairo_line_to(cr, x, y + h);
  cairo_line_to(cr, x - width, y + h + width);
  cairo_close_path(cr);
  cairo_fill(cr);
  set_colour(c, shade(panel_dark, 0.7));
  cairo_move_to(cr, x + w + width, y + h + width);
  cairo_line_to(cr, x - width, y + h + width);
  cairo_line_to(cr, x, y + h);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x + w, y);
  cairo_line_to(cr, x + w + width, y - width);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void round_bezel(Canvas& c, double cx, double cy, double r_inner, double r_outer) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - r_outer, cy - r_outer, cx + r_outer,
                                                   cy + r_outer);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.47, 0.5);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.09, 0.1);
  cairo_set_source(cr, p);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r_outer, 0, 2 * pi);
  cairo_new_sub_path(cr);
  // The inner circle runs against the outer one, so under cairo's default winding rule the two
  // cancel inside r_inner and the middle stays unpainted.
  cairo_arc_negative(cr, cx, cy, r_inner, 2 * pi, 0);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void knob(Canvas& c, double cx, double cy, double r, Rgb k) {
  circle(c, cx, cy, r, shade(k, 0.6));
  // Knurled edge: short dark ticks around the rim.
  for (int i = 0; i < 24; ++i) {
    double a = i * 15.0;
    line(c, dial_x(cx, r, a), dial_y(cy, r, a), dial_x(cx, r * 0.82, a), dial_y(cy, r * 0.82, a),
         shade(k, 0.3), 1);
  }
  // The cap covers the inner part of the disc and leaves the ticks, which reach in to 0.82 r,
  // showing around it. The highlight sits up and to the left, agreeing with the light on the
  // bezels.
  circle(c, cx, cy, r * 0.75, k);
  circle(c, cx - r * 0.2, cy - r * 0.2, r * 0.3, shade(k, 1.8));
  circle(c, cx, cy, r * 0.22, k);
}

// Without a table the angle is linear and runs on past both ends, so v0 and v1 must differ. With
// one, it is interpolated between neighbouring points and held at the end angles, and v0 and v1
// play no part; a copy may therefore narrow them to mark just a stretch of the dial. The table
// must ascend by value, as from_table leaves it.
double Scale::angle(double v) const {
  if (table.empty()) return a0 + (v - v0) * (a1 - a0) / (v1 - v0);
  if (v <= table.front().first) return table.front().second;
  for (size_t i = 1; i < table.size(); ++i) {
    const auto& [va, da] = table[i - 1];
    const auto& [vb, db] = table[i];
    if (v <= vb) return da + (v - va) * (db - da) / (vb - va);
  }
  return table.back().second;
}

Scale Scale::from_table(double cx, double cy, double r, std::initializer_list<TablePoint> points) {
  return from_table(cx, cy, r, std::vector<TablePoint>(points));
}

Scale Scale::from_table(double cx, double cy, double r, std::span<const ScalePoint> points) {
  std::vector<TablePoint> pts;
  for (const ScalePoint& p : points) pts.push_back({p.value, double(p.at.x), double(p.at.y)});
  return from_table(cx, cy, r, std::move(pts));
}

// Only the direction of each point from the centre counts; r is taken as given and not measured.
// At least one point is needed, and neighbouring points must lie less than half a turn apart for
// the unwrapping to pick the right way.
Scale Scale::from_table(double cx, double cy, double r, std::vector<TablePoint> pts) {
  std::sort(pts.begin(), pts.end(), [](const TablePoint& a, const TablePoint& b) {
    return a.value < b.value;
  });
  Scale s{cx, cy, r, pts.front().value, pts.back().value, 0, 0};
  double prev = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    // Swapping the usual atan2 arguments gives 0 at the top, growing clockwise. Results stop at
    // 180, so a point at 190 after one at 170 comes out as -170 and is brought back to 190 below.
    double deg = std::atan2(pts[i].x - cx, cy - pts[i].y) * 180.0 / pi;
    // Unwrap: each step turns the short way from the one before.
    if (i > 0) {
      while (deg - prev > 180) deg -= 360;
      while (deg - prev < -180) deg += 360;
    }
    s.table.emplace_back(pts[i].value, deg);
    prev = deg;
  }
  s.a0 = s.table.front().second;
  s.a1 = s.table.back().second;
  return s;
}

// Dial angles are degrees clockwise from the top: with centre 95 and radius 47, 90 degrees gives x
// 142 and y 95.
double dial_x(double cx, double r, double deg) { return cx + r * std::sin(rad(deg)); }
double dial_y(double cy, double r, double deg) { return cy - r * std::cos(rad(deg)); }

void scale_marks(Canvas& c, const Scale& s, double step, double length, double width, Rgb k) {
  // The small addition saves the last mark when the division falls just short, as 0.3 / 0.1 does.
  // From 40 to 200 by 5, n is 32 and 33 marks are drawn, both ends included.
  int n = int(std::floor((s.v1 - s.v0) / step + 1e-6));
  for (int i = 0; i <= n; ++i) scale_line(c, s, s.v0 + i * step, s.r - length, s.r, width, k);
}

void scale_numbers(Canvas& c, const Scale& s, double step, double r_text, double size,
                   double divisor, Rgb k, Font font) {
  int n = int(std::floor((s.v1 - s.v0) / step + 1e-6));
  for (int i = 0; i <= n; ++i) {
    double v = s.v0 + i * step;
    double a = s.angle(v);
    // The divisor changes the label but not the place: 1500 with a divisor of 100 reads 15 at the
    // angle of 1500.
    text(c, dial_x(s.cx, r_text, a), dial_y(s.cy, r_text, a), number_label(v / divisor), font,
         size, k);
  }
}

void scale_band(Canvas& c, const Scale& s, double from, double to, double r, double width,
                Rgb k) {
  // cairo measures angles from the right, the dial from the top, hence the 90 degrees. The ends
  // are put in rising order because cairo_arc would otherwise go round the other way and paint the
  // rest of the circle.
  double a0 = rad(s.angle(from) - 90), a1 = rad(s.angle(to) - 90);
  if (a1 < a0) std::swap(a0, a1);
  set_colour(c, k);
  cairo_set_line_width(c.cr(), width);
  cairo_new_sub_path(c.cr());
  // r is the band's outer edge, so the stroke runs half its width further in.
  cairo_arc(c.cr(), s.cx, s.cy, r - width / 2, a0, a1);
  cairo_stroke(c.cr());
}

void scale_line(Canvas& c, const Scale& s, double v, double r_in, double r_out, double width,
                Rgb k) {
  double a = s.angle(v);
  line(c, dial_x(s.cx, r_in, a), dial_y(s.cy, r_in, a), dial_x(s.cx, r_out, a),
       dial_y(s.cy, r_out, a), k, width);
}

void dial_face(Canvas& c, double cx, double cy, double r, Rgb face) {
  circle(c, cx, cy, r, face);
  ring(c, cx, cy, r - 0.5, {70, 72, 76}, 1);
}

void lamp(Canvas& c, double x, double y, double w, double h, std::string_view caption, Rgb k,
          bool lit, double size) {
  rect(c, x, y, w, h, {20, 20, 22});
  Rgb lens = lit ? shade(k, 0.85) : glass_dark;
  rect(c, x + 1, y + 1, w - 2, h - 2, lens);
  if (lit) rect(c, x + 2, y + 2, w - 4, (h - 4) / 3, shade(k, 1.0));
  // Dark ink on a lit lens; unlit, a dim shade of the lamp's colour keeps the caption faintly
  // visible.
  Rgb ink = lit ? Rgb{20, 16, 10} : shade(k, 0.35);
  if (!caption.empty()) {
    // Two-line captions are split at '\n'.
    auto nl = caption.find('\n');
    if (nl == std::string_view::npos) {
      text(c, x + w / 2, y + h / 2, caption, Font::sans_bold, size, ink);
    } else {
      text(c, x + w / 2, y + h / 2 - size * 0.55, caption.substr(0, nl), Font::sans_bold, size, ink);
      text(c, x + w / 2, y + h / 2 + size * 0.55, caption.substr(nl + 1), Font::sans_bold, size,
           ink);
    }
  }
}

void switch_frame(Canvas& c, double x, double y, double w, double h, bool up) {
  double cx = x + w / 2, cy = y + h / 2;
  double r = std::min(w, h) * 0.28;
  // Hex-nut escutcheon with the bat's bushing.
  circle(c, cx, cy, r * 1.25, {150, 152, 156});
  circle(c, cx, cy, r * 0.9, {90, 92, 96});
  double bat_w = std::max(3.0, w * 0.22);
  double len = h * 0.42;
  double tip_y = up ? cy - len : cy + len;
  // Bat: tapering lever from the bushing to a round tip.
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - bat_w, 0, cx + bat_w, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.56, 0.58);
  cairo_pattern_add_color_stop_rgb(p, 0.4, 0.95, 0.95, 0.96);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.4, 0.41, 0.43);
  cairo_set_source(cr, p);
  cairo_move_to(cr, cx - bat_w * 0.35, cy);
  cairo_line_to(cr, cx - bat_w / 2, tip_y);
  cairo_line_to(cr, cx + bat_w / 2, tip_y);
  cairo_line_to(cr, cx + bat_w * 0.35, cy);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The round tip is filled with the lever's gradient, which is still the current source.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, tip_y, bat_w * 0.6, 0, 2 * pi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// At 0 degrees the handle points up. It spans the full skirt, and the stripe on one half alone
// shows which end is the pointer.
void selector(Canvas& c, double cx, double cy, double r, double deg) {
  circle(c, cx, cy, r, {25, 26, 28});
  ring(c, cx, cy, r - 0.5, {110, 112, 116}, 1);
  // The bar handle across the skirt, with a white pointer stripe.
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, rad(deg));
  set_colour(c, {45, 47, 50});
  path_rounded(cr, -r * 0.32, -r * 1.0, r * 0.64, r * 2.0, r * 0.25);
  cairo_fill(cr);
  set_colour(c, mark_white);
  cairo_rectangle(cr, -r * 0.08, -r * 0.95, r * 0.16, r * 0.8);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drum_strip(Canvas& c, double x, double y, double w, int first, int step, int count,
                double pitch, double size, Font font) {
  for (int i = 0; i < count; ++i) {
    // Each number is centred in a cell pitch high: with a pitch of 20 the middles fall at 10, 30,
    // 50. A negative step counts down the strip.
    text(c, x + w / 2, y + pitch * i + pitch / 2, std::to_string(first + i * step), font, size,
         mark_white);
  }
}

// The light rim lies one pixel outside the given rectangle, leaving all of it as glass.
void window(Canvas& c, double x, double y, double w, double h) {
  rect(c, x - 1, y - 1, w + 2, h + 2, panel_light);
  rect(c, x, y, w, h, glass_dark);
}

// The list is built on the first call. Register objects in other source files add to it during
// static initialisation, whose order between files is not fixed, so a plain global might not exist
// yet.
std::vector<Entry>& table() {
  static std::vector<Entry> entries;
  return entries;
}

Register::Register(std::initializer_list<Entry> entries) {
  table().insert(table().end(), entries.begin(), entries.end());
}

}  // namespace art
