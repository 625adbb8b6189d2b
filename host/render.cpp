/*
 * Draws a gauge in two steps that share a GaugeRenderState. advance() compares the host's views
 * with the state's slots, stores the new values and boxes, and answers the rectangles that
 * changed; paint() then draws from those slots. draw() runs both for a whole gauge, and
 * render_gauge() wraps it in a new image. gauge_changed() makes a similar comparison without
 * altering the state. write_png() saves a picture to a file or standard output and turns failures
 * into a HostError with a readable reason.
 */
#include "host/render.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/error.h"
#include "host/png_writer.h"
#include "host/render_kinds.h"

Renderer::Renderer(const ResourcePack& pack) : pack_(pack), bitmaps_(pack) {}

// A missing bitmap is noted in missing_ and answered with null, so callers must check the result.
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
  // A bitmap without pixels counts as no size, which also lets callers divide by the width and
  // height.
  if (b == nullptr || b->width == 0 || b->height == 0) return std::nullopt;
  return Size{int(b->width), int(b->height)};
}

std::optional<DeviceRect> Renderer::gauge_rect(const GaugeHeader& g, double x, double y,
                                               double sx, double sy) const {
  std::optional<Size> size = gauge_size(g);
  if (!size) return std::nullopt;
  // The far edge is rounded from the unrounded sum. At x = 10.4, 20 pixels scaled by 1.5 run from
  // 10 to 40; at x = 10.6, from 11 to 41.
  return DeviceRect{int(std::lround(x)), int(std::lround(y)),
                    int(std::lround(x + size->width * sx)), int(std::lround(y + size->height * sy))};
}

void add_rect(std::vector<DeviceRect>& rects, DeviceRect r) {
  if (r.empty()) return;
  // Joining two rectangles can make the box meet others: join until none does.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      const DeviceRect& o = rects[i];
      // Strict comparisons let rectangles that merely touch be joined: 0 to 10 and 10 to 20 on the
      // same rows become 0 to 20.
      if (o.x0 > r.x1 || r.x0 > o.x1 || o.y0 > r.y1 || r.y0 > o.y1) continue;
      // r must be computed before the erase, since o refers into the list. Each join removes one
      // entry, so the outer loop ends.
      r = {std::min(r.x0, o.x0), std::min(r.y0, o.y0), std::max(r.x1, o.x1), std::max(r.y1, o.y1)};
      rects.erase(rects.begin() + std::ptrdiff_t(i));
      joined = true;
      break;
    }
  }
  rects.push_back(r);
}

std::vector<DeviceRect> Renderer::advance(const InstalledGauge& g, GaugeRenderState& state,
                                          uint64_t frame, double x, double y, double sx,
                                          double sy, DeviceRect shown) {
  // A different number of views resets the slots, and every element then counts as not yet drawn.
  if (state.slots.size() != g.views.size()) {
    state.slots.clear();
    state.slots.resize(g.views.size());
  }
  // Frame 12 after frame 9 gives 3 updates. The first drawing, a repeated frame or a lower count
  // gives 0, which also keeps the unsigned subtraction from wrapping.
  uint64_t updates = state.frame && frame > *state.frame ? frame - *state.frame : 0;
  state.frame = frame;
  if (std::optional<DeviceRect> rect = gauge_rect(*g.header, x, y, sx, sy)) shown = shown.cut(*rect);
  state.shown_px = double(shown.x1 - shown.x0) * double(shown.y1 - shown.y0);
  std::vector<DeviceRect> damage;
  for (size_t i = 0; i < g.views.size(); ++i) {
    const ElementView& v = g.views[i];
    GaugeRenderState::Slot& slot = state.slots[i];
    // The old state is read here because the slot is overwritten below.
    const bool was_shown = slot.drawn && slot.asked;
    const DeviceRect old_box = slot.box;
    const std::optional<double> old_angle = slot.angle;
    const bool is_needle = v.element != nullptr && v.element->kind == needle;
    // A needle is not judged by its value: it may still be turning towards an unchanged one. Its
    // angle is compared once it has been prepared.
    bool same = slot.drawn && slot.asked == v.asked;
    if (same && v.asked && !is_needle)
      same = std::equal(std::begin(v.values), std::end(v.values), slot.values) &&
             slot.frame == v.frame && (v.element == nullptr || v.element->kind != string || slot.text == v.text);
    slot.drawn = true;
    slot.asked = v.asked;
    std::copy(std::begin(v.values), std::end(v.values), slot.values);
    slot.frame = v.frame;
    slot.box = {};
    if (v.asked) {
      // The null context marks a pass that prepares and measures without drawing.
      Pass pass{*this, nullptr, x, y, sx, sy, updates, slot, state.shown_px};
      slot.box = prepare_element(pass, v).cut(shown);
      if (is_needle) same = same && old_angle == slot.angle;
    }
    // The box is compared too, so an element that moved with unchanged values is still found.
    if (same && slot.box == old_box) continue;
    // The old box is damaged so that what was drawn there is erased, the new one so that the
    // element appears.
    if (was_shown) add_rect(damage, old_box);
    if (v.asked) add_rect(damage, slot.box);
  }
  return damage;
}

void Renderer::paint(cairo_t* cr, const InstalledGauge& g, GaugeRenderState& state, double x,
                     double y, double sx, double sy, const std::vector<DeviceRect>* within) {
  if (state.slots.size() != g.views.size()) return;  // never advanced
  cairo_save(cr);
  // Positions and boxes are device pixels, so the caller's transformation is dropped until the
  // restore; its clip stays in force.
  cairo_identity_matrix(cr);
  if (std::optional<DeviceRect> rect = gauge_rect(*g.header, x, y, sx, sy)) {
    cairo_rectangle(cr, rect->x0, rect->y0, rect->x1 - rect->x0, rect->y1 - rect->y0);
    cairo_clip(cr);
  }
  for (size_t i = 0; i < g.views.size(); ++i) {
    const ElementView& v = g.views[i];
    GaugeRenderState::Slot& slot = state.slots[i];
    if (!v.asked || slot.box.empty()) continue;
    if (within && std::none_of(within->begin(), within->end(),
                               [&](const DeviceRect& r) { return r.meets(slot.box); }))
      continue;
    // The updates are 0 because advance() has already counted these frames; counting them again
    // would turn a needle twice.
    Pass pass{*this, cr, x, y, sx, sy, 0, slot, state.shown_px};
    draw_element(pass, v);
  }
  cairo_restore(cr);
}

void Renderer::draw(cairo_t* cr, const InstalledGauge& g, GaugeRenderState& state, uint64_t frame,
                    double x, double y, double sx, double sy) {
  double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // The clip is read under the identity matrix to get device pixels, then widened to whole ones:
  // 0.5 to 20.2 becomes 0 to 21.
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  cairo_restore(cr);
  DeviceRect shown{int(std::floor(cx0)), int(std::floor(cy0)), int(std::ceil(cx1)),
                   int(std::ceil(cy1))};
  advance(g, state, frame, x, y, sx, sy, shown);
  paint(cr, g, state, x, y, sx, sy);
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
      // Compares the angle last drawn with the one the value asks for, so a needle held back by
      // its turn limit keeps reporting a change until it arrives. A target that is not finite is
      // ignored.
      double target = needle_angle(*slot.dial, v.values[0]);
      if (std::isfinite(target) && slot.angle != target) return true;
    }
  }
  return false;
}

Surface render_gauge(Renderer& r, const InstalledGauge& g, GaugeRenderState& state,
                     uint64_t frame, double scale) {
  // A gauge without a size still yields an image, from a nominal 1 by 1 pixel.
  Size size = r.gauge_size(*g.header).value_or(Size{1, 1});
  int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));
  Surface image = new_image(CAIRO_FORMAT_ARGB32, w, h, std::string("gauge ") + g.header->name);
  cairo_t* cr = cairo_create(image.get());
  r.draw(cr, g, state, frame, 0, 0, scale, scale);
  cairo_destroy(cr);
  cairo_surface_flush(image.get());
  return image;
}

namespace {

// Why a file cannot be opened or written, as a person reads it.
std::string why_not_written(const std::string& path, int err) {
  namespace fs = std::filesystem;
  // With an error code is_directory() does not throw, so a failed check cannot replace the error
  // being explained.
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (err == ENOENT && !folder.empty() && !fs::is_directory(folder, ec))
    return "no such folder: " + folder.string();
  if (err == EACCES || err == EPERM) return "permission denied";
  if (err == EISDIR) return "it is a folder";
  if (err == ENOSPC) return "no space left on the device";
  return err != 0 ? std::strerror(err) : "write error";
}

// err keeps the errno of the first failure, which later calls on the file could overwrite.
struct PngSink {
  std::FILE* file;
  int err = 0;
};

cairo_status_t png_write(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<PngSink*>(closure);
  if (std::fwrite(data, 1, length, sink->file) != length) {
    sink->err = errno;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void write_png(cairo_surface_t* image, const std::string& path) {
  const bool to_stdout = path == "-";
  const std::string cannot =
      (to_stdout ? std::string("standard output") : path) + ": cannot write the PNG file (";
  PngSink sink{to_stdout ? stdout : std::fopen(path.c_str(), "wb")};
  if (sink.file == nullptr) throw HostError(cannot + why_not_written(path, errno) + ")");
  cairo_status_t status = write_png_fast(image, png_write, &sink);
  // Buffered data may fail to reach the disk only at the flush or the close, so both are checked.
  // They come before the throws below so that the file is closed on those paths; standard output
  // stays open.
  if (std::fflush(sink.file) != 0 && sink.err == 0) sink.err = errno;
  if (!to_stdout && std::fclose(sink.file) != 0 && sink.err == 0) sink.err = errno;
  if (status == CAIRO_STATUS_WRITE_ERROR || sink.err != 0)
    throw HostError(cannot + why_not_written(path, sink.err) + ")");
  if (status != CAIRO_STATUS_SUCCESS)
    throw HostError(cannot + cairo_status_to_string(status) + ")");
}
