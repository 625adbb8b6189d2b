#include "host/render_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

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

}  // namespace

namespace {

// The font's cell is as high as the box and a digit as wide as the box over
// the character count. Sets cr's font for the string (in gauge pixels) and
// answers where its text starts: the left end of the baseline, the text
// centred in the box; false for a box with no height or a font with no cell.
bool set_out_text(cairo_t* cr, const StringElement& s, const std::string& utf8, double* left,
                  double* baseline) {
  // Unhinted metrics: a digit is exactly its share of the box, never rounded
  // to a whole device pixel (at scale 1 three rounded digits overran a box of
  // 27 pixels by three).
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  char face[sizeof s.font_face + 1] = {};
  std::memcpy(face, s.font_face, sizeof s.font_face);
  cairo_select_font_face(cr, font_family(face), CAIRO_FONT_SLANT_NORMAL,
                         s.font_weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 100.0);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double cell = fe.ascent + fe.descent;
  if (!(cell > 0 && s.box_h > 0)) return false;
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
  cairo_text_extents_t te;
  cairo_text_extents(cr, utf8.c_str(), &te);
  *left = (s.box_w - te.x_advance) / 2.0;
  *baseline = (s.box_h - (fe.ascent + fe.descent)) / 2.0 + fe.ascent;
  return true;
}

}  // namespace

Surface text_image(const StringElement& s, const std::string& text, double sx, double sy) {
  int w = std::max(1, static_cast<int>(std::ceil(s.box_w * sx)));
  int h = std::max(1, static_cast<int>(std::ceil(s.box_h * sy)));
  Surface image = new_image(CAIRO_FORMAT_ARGB32, w, h, "a string's box");
  cairo_t* cr = cairo_create(image.get());
  uint32_t background = s.background_colour & 0xFFFFFF;
  if (!(background == 0 && (s.head.image_flags & image_transparent))) {
    Rgb c = colour(background);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_paint(cr);
  }
  cairo_scale(cr, sx, sy);
  const std::string utf8 = utf8_text(text);
  double left = 0, baseline = 0;
  if (set_out_text(cr, s, utf8, &left, &baseline)) {
    Rgb c = colour(s.text_colour);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, utf8.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(image.get());
  return image;
}

std::optional<TextInk> text_ink(const StringElement& s, const std::string& text) {
  Surface scratch = new_image(CAIRO_FORMAT_A8, 1, 1, "a text measure");
  cairo_t* cr = cairo_create(scratch.get());
  const std::string utf8 = utf8_text(text);
  double left = 0, baseline = 0;
  std::optional<TextInk> ink;
  if (set_out_text(cr, s, utf8, &left, &baseline)) {
    cairo_text_extents_t te;
    cairo_text_extents(cr, utf8.c_str(), &te);
    if (te.width > 0 && te.height > 0)
      ink = TextInk{left + te.x_bearing, baseline + te.y_bearing, left + te.x_bearing + te.width,
                    baseline + te.y_bearing + te.height};
  }
  cairo_destroy(cr);
  return ink;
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
