// Drawing installed gauges as the simulator's panel system does: every element
// of a gauge's tree in drawing order, one function per element kind, into a
// cairo image. docs/rendering.md tells how each kind is read.
//
//   ResourcePack pack = ResourcePack::load("gauges/KALVER.pack");
//   Renderer renderer(pack);
//   GaugeRenderState state;
//   host.frame();
//   Surface image = render_gauge(renderer, *host.installed("ASI"), state,
//                                host.frame_count(), 2.0);
//   write_png(image.get(), "asi.png");
//
// Angles are degrees. A needle turns clockwise on the screen for a growing
// angle, from its bitmap as drawn (a needle with a table is drawn pointing to
// the right, at 0 degrees); a sprite turns counter-clockwise for a growing
// rotation value.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"
#include "resources/pack.h"

// The image flag bit read by the renderer: pure black (0,0,0) is the key
// colour and is left undrawn. Windows and masks of moving images and sprites
// always have it.
inline constexpr uint32_t image_transparent = 0x1;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Size {
  int width = 0;
  int height = 0;
};

// A needle's nonlinearity table read as angles: for each point, in ascending
// order of value, the angle of the dial point as seen from the needle's
// position, unwrapped so that neighbouring points differ by at most half a
// turn (exactly half a turn counts as clockwise).
struct NeedleDial {
  std::vector<double> values;
  std::vector<double> degrees;
  bool has_table() const { return !values.empty(); }
};
NeedleDial needle_dial(const NeedleElement& n);

// The angle a needle shows for a value: interpolated between the two table
// points around it, held at the end points beyond either end; without a
// table, the value itself. NaN stays NaN.
double needle_angle(const NeedleDial& dial, double value);

// The angle drawn after one or more updates: at most `max_deg` times `updates`
// away from `previous`, towards `target`; `max_deg` 0 means no limit. A
// needle without a table (`wraps`) takes the shorter way round.
double limit_turn(double previous, double target, double max_deg, uint64_t updates, bool wraps);

// Bitmaps of a resource pack as cairo surfaces, made once per id, key colour
// and scale.
class BitmapCache {
 public:
  explicit BitmapCache(const ResourcePack& pack) : pack_(pack) {}
  // Null when the pack has no such bitmap.
  cairo_surface_t* get(int32_t id, bool keyed, double sx = 1.0, double sy = 1.0);
  const Bitmap* bitmap(int32_t id) const { return pack_.find(id); }

  // The rectangle of a surface from get() that holds every drawn pixel: all
  // of it for an opaque bitmap, the part around what is not key colour for a
  // keyed one (empty when nothing is).
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Box drawn_box(cairo_surface_t* s);

 private:
  struct Key {
    int32_t id;
    bool keyed;
    double sx, sy;
    auto operator<=>(const Key&) const = default;
  };
  const ResourcePack& pack_;
  std::map<Key, Surface> surfaces_;
  std::map<cairo_surface_t*, Box> boxes_;
};

// What the renderer keeps of one placed gauge between frames.
struct GaugeRenderState {
  struct Slot {
    // The view as last drawn.
    bool drawn = false;
    bool asked = false;
    double values[3] = {0, 0, 0};
    std::optional<uint32_t> frame;
    std::optional<double> angle;  // needle: the angle last drawn
    std::optional<NeedleDial> dial;
    std::string text;  // string: the text of text_image
    Surface text_image;
    double text_sx = 0, text_sy = 0;
  };
  std::vector<Slot> slots;  // one per ElementView
  std::optional<uint64_t> frame;  // the host frame last drawn
};

class Renderer {
 public:
  explicit Renderer(const ResourcePack& pack);

  // Draws a gauge with its top-left corner at device pixel (x, y) of cr,
  // gauge pixels scaled by (sx, sy), clipped to the gauge's rectangle.
  // `frame` is the host's frame count: each frame since the last drawing is
  // one update for the largest-turn limit.
  void draw(cairo_t* cr, const InstalledGauge& g, GaugeRenderState& state, uint64_t frame,
            double x = 0, double y = 0, double sx = 1.0, double sy = 1.0);

  // A gauge's size in pixels: that of its root element's bitmap.
  std::optional<Size> gauge_size(const GaugeHeader& g) const;

  // Bitmap ids that an element needed and the pack lacks.
  const std::set<int32_t>& missing() const { return missing_; }
  BitmapCache& bitmaps() { return bitmaps_; }

  // Used by the per-kind drawing functions.
  cairo_surface_t* need(int32_t id, bool keyed, double sx = 1.0, double sy = 1.0);
  const Bitmap* need_bitmap(int32_t id);

 private:
  const ResourcePack& pack_;
  BitmapCache bitmaps_;
  std::set<int32_t> missing_;
};

// Whether drawing the gauge now would change its picture: an element shown or
// hidden, a value, frame or text other than last drawn, or a needle still
// turning towards its angle. False only after a drawing of the same views.
bool gauge_changed(const InstalledGauge& g, const GaugeRenderState& state);

// A new image of one gauge at `scale` times its size.
Surface render_gauge(Renderer& r, const InstalledGauge& g, GaugeRenderState& state,
                     uint64_t frame, double scale = 1.0);

// Throws HostError naming the file when it cannot be written.
void write_png(cairo_surface_t* image, const std::string& path);

// The system font that stands in for a string's Windows font face.
const char* font_family(const char* face);
