/*
 * Marks up a finished picture directly in device pixels: the caller's corner and scale place each
 * mark, while line width, cross arms and text keep fixed sizes. Elements are drawn first and
 * rectangles after, so boxes and their labels lie over the crosses where they meet. The context's
 * state is saved and restored around it all.
 */
#include "host/render_overlay.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double label_px = 10.0;

// A label on a dark box, so it reads over any artwork.
void label(cairo_t* cr, double x, double y, const std::string& text, double r, double g,
           double b) {
  cairo_set_font_size(cr, label_px);
  cairo_text_extents_t te;
  cairo_text_extents(cr, text.c_str(), &te);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_rectangle(cr, x, y, te.x_advance + 2, fe.ascent + fe.descent);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_move_to(cr, x + 1, y + fe.ascent);
  cairo_show_text(cr, text.c_str());
}

// "#3 name" for an element, "[3] name" for a rectangle, as tree prints them.
std::string numbered(size_t index, const char* name, bool rect) {
  std::string s = rect ? "[" + std::to_string(index) + "]" : "#" + std::to_string(index);
  if (name != nullptr) s += std::string(" ") + name;
  return s;
}

}  // namespace

void draw_overlay(cairo_t* cr, const InstalledGauge& g, const ModuleNames& names,
                  const Overlay& overlay, double x, double y, double sx, double sy) {
  cairo_save(cr);
  // Positions below are already device pixels, so a transform left on the context would scale them
  // twice; the caller's clip stays in force.
  cairo_identity_matrix(cr);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_line_width(cr, 1.0);
  if (overlay.elements) {
    for (size_t i = 0; i < g.views.size(); ++i) {
      const Element* e = g.views[i].element;
      double px = x + e->position.x * sx, py = y + e->position.y * sy;
      cairo_set_source_rgb(cr, 0, 1, 1);
      cairo_move_to(cr, px - 3, py + 0.5);
      cairo_line_to(cr, px + 4, py + 0.5);
      cairo_move_to(cr, px + 0.5, py - 3);
      cairo_line_to(cr, px + 0.5, py + 4);
      cairo_stroke(cr);
      label(cr, px + 3, py + 2, numbered(i, names.element(g.header, i), false), 0, 1, 1);
    }
  }
  if (overlay.rects) {
    std::vector<MouseRect*> rects = child_rects(g.header);
    for (size_t i = 0; i < rects.size(); ++i) {
      const MouseRect* r = rects[i];
      // The half pixel centres the one-pixel stroke on a pixel, and the size loses one so the
      // outline stays inside. With x 0, sx 1, r->x 10 and r->w 20 the path runs from 10.5 to 29.5
      // and inks 10 to 30.
      double rx = std::round(x + r->x * sx) + 0.5, ry = std::round(y + r->y * sy) + 0.5;
      double rw = std::round(r->w * sx) - 1, rh = std::round(r->h * sy) - 1;
      cairo_set_source_rgb(cr, 1, 1, 0);
      // A side that rounds to 0 pixels has become -1 here and is held at 0.
      cairo_rectangle(cr, rx, ry, rw > 0 ? rw : 0, rh > 0 ? rh : 0);
      cairo_stroke(cr);
      label(cr, rx + 0.5, ry + 0.5, numbered(i, names.rect(g.header, i), true), 1, 1, 0);
    }
  }
  cairo_restore(cr);
}
