// The artwork generator's drawing toolkit and its table of bitmaps.
//
// Every bitmap the module addresses by id is drawn here, from code, at build
// time. To add bitmaps for a gauge:
//
//   1. Write (or extend) one file per gauge group in tools/artgen/, for
//      example tools/artgen/oh_controls.cpp. Every *.cpp file in this folder is
//      built into the generator; there is no list to edit.
//   2. Write one draw function per picture, `void draw_xxx(art::Canvas& c)`,
//      using the helpers below (dial, scale, lamp, switch_frame, selector,
//      drum_strip, text, bezel, knob ...). Coordinates are the bitmap's pixels,
//      (0,0) top-left; a dial angle is in degrees clockwise from 12 o'clock.
//   3. Register the entries once at file scope:
//
//        const art::Register oh_controls{{
//          {4640, 24, 48, draw_r_gen_reset_up, "OH R GEN RESET switch, off", art::keyed},
//          {4641, 24, 48, draw_r_gen_reset_dn, "OH R GEN RESET switch, on", art::keyed},
//        }};
//
//      An id may be registered once only; the generator refuses duplicates.
//      A multi-frame icon takes consecutive ids; a moving image or a sprite
//      takes its window or mask at the next id.
//
// The key colour: the host leaves pure black (0,0,0) undrawn on elements whose
// image flags ask for transparency (docs/rendering.md). An entry marked
// art::keyed starts on a key-black canvas, so whatever it does not paint is
// see-through. An art::opaque entry (the default) starts on near-black
// `dial_black`, and any pure black it paints is lifted to (1,1,1) on output, so
// it shows whole even when drawn transparently.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gauges/scales.h"

namespace art {

// A colour in 0..255 per channel.
struct Rgb {
  double r, g, b;
};

inline constexpr Rgb key_black{0, 0, 0};        // transparent where the element is keyed
inline constexpr Rgb dial_black{1, 1, 1};       // opaque black: dial faces, display backs
inline constexpr Rgb panel_grey{58, 62, 66};    // cockpit panel paint
inline constexpr Rgb panel_dark{40, 43, 46};    // recesses, section backs
inline constexpr Rgb panel_light{92, 97, 102};  // raised edges, screws
inline constexpr Rgb legend_white{236, 236, 230};
inline constexpr Rgb mark_white{245, 245, 245};
inline constexpr Rgb amber{255, 176, 0};
inline constexpr Rgb green{40, 220, 60};
inline constexpr Rgb red{230, 30, 30};
inline constexpr Rgb cyan{0, 210, 230};
inline constexpr Rgb magenta{230, 60, 220};
inline constexpr Rgb yellow{250, 230, 40};
inline constexpr Rgb sky_blue{40, 120, 210};
inline constexpr Rgb ground_brown{140, 90, 40};
inline constexpr Rgb glass_dark{14, 16, 18};  // an unlit lamp lens or a dark display window

// A darker or lighter shade of a colour (factor < 1 darkens).
Rgb shade(Rgb c, double factor);

enum class Font { sans, sans_bold, mono, mono_bold, seg7 };
enum class Align { left, centre, right };

// One drawing surface, the size of the bitmap.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// ---- plain shapes ----
void set_colour(Canvas& c, Rgb colour);
void fill(Canvas& c, Rgb colour);
void rect(Canvas& c, double x, double y, double w, double h, Rgb colour);
void rect_outline(Canvas& c, double x, double y, double w, double h, Rgb colour, double line = 1);
void rounded_rect(Canvas& c, double x, double y, double w, double h, double radius, Rgb colour);
void circle(Canvas& c, double cx, double cy, double r, Rgb colour);
void ring(Canvas& c, double cx, double cy, double r, Rgb colour, double line);
void line(Canvas& c, double x0, double y0, double x1, double y1, Rgb colour, double width = 1);
void polygon(Canvas& c, std::initializer_list<double> xy, Rgb colour);

// ---- text ----
// (x, y) is the anchor: across per `align`, down at the middle of capitals.
void text(Canvas& c, double x, double y, std::string_view s, Font font, double size, Rgb colour,
          Align align = Align::centre);
// Text turned by `deg` clockwise about its centre (x, y).
void text_turned(Canvas& c, double x, double y, double deg, std::string_view s, Font font,
                 double size, Rgb colour);
double text_width(Canvas& c, std::string_view s, Font font, double size);

// ---- panel furniture ----
// A panel section: a thin white outline with its title in a gap of the top edge.
void section(Canvas& c, double x, double y, double w, double h, std::string_view title,
             double title_size = 8);
// A legend plate: caption centred in a box (dark plate, white text).
void legend_plate(Canvas& c, double x, double y, double w, double h, std::string_view caption,
                  double size = 7);
void screw(Canvas& c, double cx, double cy, double r = 3);
// Four screws a few pixels in from the corners of the canvas.
void corner_screws(Canvas& c, double inset = 6, double r = 3);
// A bevelled bezel around the rectangle (x, y, w, h), `width` wide outside it.
void bezel(Canvas& c, double x, double y, double w, double h, double width);
// A round instrument case: bevel ring from r_inner to r_outer.
void round_bezel(Canvas& c, double cx, double cy, double r_inner, double r_outer);
void knob(Canvas& c, double cx, double cy, double r, Rgb colour = {30, 32, 34});

// ---- dials ----
// A point at `deg` (clockwise from 12 o'clock) and distance r from (cx, cy).
double dial_x(double cx, double r, double deg);
double dial_y(double cy, double r, double deg);

// A dial point of a needle's table: the value and the gauge pixel it points at.
struct TablePoint {
  double value, x, y;
};

// A scale: linear from v0 at a0 degrees to v1 at a1 degrees, or, made with
// from_table, the angles of a needle's table points seen from the dial centre,
// interpolated by value (so marks land where the host turns the needle).
struct Scale {
  double cx, cy;  // dial centre
  double r;       // outer end of the marks
  double v0, v1;
  double a0, a1;
  std::vector<std::pair<double, double>> table = {};  // value, degrees; ascending values

  double angle(double v) const;
  static Scale from_table(double cx, double cy, double r, std::initializer_list<TablePoint> points);
  static Scale from_table(double cx, double cy, double r, std::vector<TablePoint> points);
  // From a needle's scale of gauges/scales.h, so that the marks lie where the
  // host turns the needle.
  static Scale from_table(double cx, double cy, double r, std::span<const ScalePoint> points);
};
// Marks every `step` from v0 to v1, `length` long, inward from the scale radius.
void scale_marks(Canvas& c, const Scale& s, double step, double length, double width,
                 Rgb colour = mark_white);
// Numbers every `step`, at `r_text` from the centre; the label is value/divisor.
void scale_numbers(Canvas& c, const Scale& s, double step, double r_text, double size,
                   double divisor = 1, Rgb colour = mark_white, Font font = Font::sans_bold);
// A coloured arc band between two values, `width` wide inward from radius r.
void scale_band(Canvas& c, const Scale& s, double from, double to, double r, double width,
                Rgb colour);
// A radial line at one value (a limit mark).
void scale_line(Canvas& c, const Scale& s, double v, double r_in, double r_out, double width,
                Rgb colour);
// A black dial face with a thin rim.
void dial_face(Canvas& c, double cx, double cy, double r, Rgb face = dial_black);

// ---- controls (each fits its box) ----
// A lamp lens with its caption: lit in `colour`, dark as glass with the caption faint.
void lamp(Canvas& c, double x, double y, double w, double h, std::string_view caption, Rgb colour,
          bool lit, double size = 6);
// A toggle switch: escutcheon and bat, up or down.
void switch_frame(Canvas& c, double x, double y, double w, double h, bool up);
// A rotary selector: round skirt with a pointer at `deg`.
void selector(Canvas& c, double cx, double cy, double r, double deg);
// A vertical drum strip: numbers from `first` by `step`, `pitch` pixels apart, top to bottom.
void drum_strip(Canvas& c, double x, double y, double w, int first, int step, int count,
                double pitch, double size, Font font = Font::sans_bold);
// A readout window: dark recess with a light edge.
void window(Canvas& c, double x, double y, double w, double h);

// ---- the table of bitmaps ----
enum Backing { opaque, keyed };

struct Entry {
  int id;
  int width, height;
  void (*draw)(Canvas&);
  const char* role;  // what the picture shows, for the listing
  Backing backing = opaque;
};

// All registered entries, in registration order.
std::vector<Entry>& table();

// Registers a file's entries at start-up.
struct Register {
  Register(std::initializer_list<Entry> entries);
};

}  // namespace art
