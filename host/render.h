// Drawing installed gauges as the simulator's panel system does: every element
// of a gauge's tree in drawing order, one function per element kind
// (render_kinds.cpp), into a cairo image; the bitmaps (render_bitmaps.h), the
// text (render_text.h) and the needles' angles (render_needle.h) have files
// of their own. docs/rendering.md tells how each kind is read.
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

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/render_bitmaps.h"
#include "host/render_needle.h"
#include "host/render_text.h"
#include "resources/pack.h"

// A rectangle of device pixels, x0 and y0 in it, x1 and y1 past it.
struct DeviceRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool meets(const DeviceRect& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  DeviceRect cut(const DeviceRect& o) const {
    DeviceRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? DeviceRect{} : r;
  }
  bool operator==(const DeviceRect&) const = default;
};

// Adds a rectangle to a list of rectangles, joining it with those it
// overlaps or touches into their bounding box, so that the list stays short
// and its rectangles apart.
void add_rect(std::vector<DeviceRect>& rects, DeviceRect r);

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
    // The device pixels the element's drawing can touch, as last drawn.
    DeviceRect box;
    // Needle and sprite: the turned picture last painted, what it was
    // painted from and where. Its picture is kept once it is painted a second
    // time unchanged (a needle under another that moves, every gauge drawn
    // again), so that a needle turning at every frame costs no copy.
    struct Turned {
      cairo_surface_t* from = nullptr;
      cairo_matrix_t m{};
      DeviceRect bound;
      Surface picture;  // premultiplied, bound's size
      bool same(cairo_surface_t* s, const cairo_matrix_t& n, const DeviceRect& b) const {
        return from == s && bound == b && m.xx == n.xx && m.yx == n.yx && m.xy == n.xy &&
               m.yy == n.yy && m.x0 == n.x0 && m.y0 == n.y0;
      }
    } turned;
  };
  std::vector<Slot> slots;  // one per ElementView
  std::optional<uint64_t> frame;  // the host frame last drawn
  // The device pixels the caller shows of the gauge: pictures larger than
  // this are painted scaled rather than made at the gauge's scale.
  double shown_px = 0;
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

  // draw() in two steps, for a caller that draws only what changed. advance()
  // brings the state to the host's frame as draw() would (needle angles,
  // texts, where each element lies) and answers the device rectangles whose
  // pixels that changes: the boxes, before and after, of every element shown,
  // hidden, moved or changed, cut to the gauge's rectangle and to `shown`,
  // what the caller shows of the gauge. paint() then draws the elements as
  // the state holds them, only those whose box meets `within` when given
  // (the caller clips to those rectangles and has drawn what lies under them).
  std::vector<DeviceRect> advance(const InstalledGauge& g, GaugeRenderState& state,
                                  uint64_t frame, double x, double y, double sx, double sy,
                                  DeviceRect shown);
  void paint(cairo_t* cr, const InstalledGauge& g, GaugeRenderState& state, double x, double y,
             double sx, double sy, const std::vector<DeviceRect>* within = nullptr);

  // The device rectangle of a gauge drawn at (x, y) scaled by (sx, sy), as
  // draw() clips it; none for a gauge without a size.
  std::optional<DeviceRect> gauge_rect(const GaugeHeader& g, double x, double y, double sx,
                                       double sy) const;

  // A gauge's size in pixels: that of its root element's bitmap (none when
  // the pack has no such bitmap or it has no pixels).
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

// Throws HostError naming the file when it cannot be written. The path "-"
// is standard output.
void write_png(cairo_surface_t* image, const std::string& path);
