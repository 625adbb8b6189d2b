/*
 * Paints a panel in two stages: fixed backgrounds once into base_, then the installed gauges over
 * them into image_. The constructor lays the panel out, fills base_ and turns the placed gauges
 * into placements_, each with its scale, its clip and a flag telling whether its root hides the
 * background. draw() first advances the placements to the host's frame, which gathers the changed
 * rectangles in damage_. It then restores base_ under those rectangles and repaints the gauges
 * that meet them, in placement order. The gauges must be installed before construction, and host
 * and pack must outlive the renderer, which keeps references to both.
 */
#include "host/panel_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "host/error.h"

namespace {

// The screen between windows.
constexpr double screen_rgb[3] = {0.11, 0.12, 0.13};

// Searches by name in installation order and throws when nothing matches, so the caller can use
// the index unchecked.
size_t installed_index(Host& host, const std::string& name) {
  auto& gs = host.gauges();
  for (size_t i = 0; i < gs.size(); ++i)
    if (name == gs[i].header->name) return i;
  throw HostError("gauge \"" + name + "\" is not installed (install it before drawing the panel)");
}

// Stretches the image over the whole window, each axis by its own factor, so its proportions are
// not kept: a 100 by 50 image in a 200 by 200 window is scaled 2 by 4.
void paint_window_file(cairo_t* cr, const RgbImage& img, const PlacedWindow& w) {
  Surface s = new_image(CAIRO_FORMAT_RGB24, img.width, img.height, "a window's file");
  // Cairo asks for a flush before its pixels are written directly and for mark_dirty after. Rows
  // are copied one by one because cairo's stride may be longer than the row's pixels.
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < img.height; ++y)
    std::copy_n(&img.pixels[size_t(y) * img.width], img.width,
                reinterpret_cast<uint32_t*>(data + size_t(y) * stride));
  cairo_surface_mark_dirty(s.get());
  cairo_save(cr);
  // The clip is set before the translation and scale, while coordinates are still panel pixels.
  cairo_rectangle(cr, w.x, w.y, w.w, w.h);
  cairo_clip(cr);
  cairo_translate(cr, w.x, w.y);
  cairo_scale(cr, double(w.w) / img.width, double(w.h) / img.height);
  cairo_set_source_surface(cr, s.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Another library's gauge: a dark box of its size, outlined, with its
// LIBRARY!NAME across the middle, clipped to its window.
void paint_placeholder(cairo_t* cr, const PlacedWindow& w, const PlacedGauge& g) {
  cairo_save(cr);
  cairo_rectangle(cr, w.x, w.y, w.w, w.h);
  cairo_clip(cr);
  // Whole-pixel edges keep the box and its outline sharp; the minimum of 1 keeps a very small
  // gauge from vanishing.
  const double x = std::round(g.x), y = std::round(g.y);
  const double gw = std::max(1.0, std::round(g.w)), gh = std::max(1.0, std::round(g.h));
  cairo_rectangle(cr, x, y, gw, gh);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.16, 0.17, 0.19);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.55, 0.57, 0.6);
  cairo_set_line_width(cr, 1.0);
  const double dash[] = {4.0, 3.0};
  cairo_set_dash(cr, dash, 2, 0);
  // A line one pixel wide is centred on its path, so the half-pixel inset makes it fill whole
  // pixels. With x = 10 and gw = 50 the path runs from 10.5 to 59.5 and the outline covers columns
  // 10 and 59.
  cairo_rectangle(cr, x + 0.5, y + 0.5, gw - 1, gh - 1);
  cairo_stroke(cr);
  const std::string label = g.entry->library + "!" + g.entry->name;
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 10.0);
  cairo_text_extents_t te;
  cairo_text_extents(cr, label.c_str(), &te);
  // Narrowed to the box when it is narrower than the label.
  const double fit = te.x_advance > gw - 4 && te.x_advance > 0 ? (gw - 4) / te.x_advance : 1.0;
  cairo_translate(cr, x + gw / 2, y + gh / 2);
  cairo_scale(cr, fit, fit);
  cairo_move_to(cr, -te.x_advance / 2, 4);
  cairo_show_text(cr, label.c_str());
  cairo_restore(cr);
}

}  // namespace

void install_placed(Host& host, const PanelConfig& cfg) {
  // A name placed twice is installed at its first entry and found installed at the second.
  for (const PanelWindow& w : cfg.windows)
    for (const PanelGaugeEntry& g : w.gauges)
      if (g.served() && host.installed(g.name) == nullptr &&
          host.module().find_gauge(g.name) != nullptr)
        host.install(g.name);
}

PanelRenderer::PanelRenderer(Host& host, const ResourcePack& pack, const PanelConfig& cfg,
                             double scale)
    : host_(host), renderer_(pack) {
  LoadedModule& module = host.module();
  // The callback answers nothing for a name the module lacks, and leaves the background fields at
  // their defaults for a gauge whose root bitmap gives no size.
  layout_ = layout_panel(
      cfg,
      [&](const std::string& name) -> std::optional<PanelGaugeFacts> {
        GaugeHeader* g = module.find_gauge(name);
        if (g == nullptr) return std::nullopt;
        PanelGaugeFacts f;
        f.default_size_mm = g->default_size_mm;
        if (std::optional<Size> s = renderer_.gauge_size(*g)) {
          f.background_w = s->width;
          f.background_h = s->height;
        }
        return f;
      },
      scale, module.gauge_names());
  // Checked before the two images are made, as each takes 4 bytes a pixel: at 16384 by 16384, the
  // largest accepted, that is 1 GiB apiece.
  if (layout_.width > 16384 || layout_.height > 16384)
    throw HostError(cfg.path + ": the panel would be " + std::to_string(layout_.width) + " by " +
                    std::to_string(layout_.height) + " pixels, more than 16384 a side");

  base_ = new_image(CAIRO_FORMAT_RGB24, layout_.width, layout_.height, "the panel");
  image_ = new_image(CAIRO_FORMAT_RGB24, layout_.width, layout_.height, "the panel");
  cairo_t* cr = cairo_create(base_.get());
  cairo_set_source_rgb(cr, screen_rgb[0], screen_rgb[1], screen_rgb[2]);
  cairo_paint(cr);
  // Windows are painted in layout order, so a later one covers an earlier one where they overlap,
  // placeholders included.
  for (const PlacedWindow& w : layout_.windows) {
    // The colour is packed as 0xRRGGBB: 0x336699 gives 51, 102 and 153, hence 0.2, 0.4 and 0.6.
    uint32_t c = w.window->background_rgb;
    cairo_set_source_rgb(cr, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_rectangle(cr, w.x, w.y, w.w, w.h);
    cairo_fill(cr);
    if (!w.window->file.empty()) paint_window_file(cr, load_window_file(cfg, *w.window), w);
    for (const PlacedGauge& g : w.gauges)
      if (!g.entry->served()) paint_placeholder(cr, w, g);
  }
  cairo_destroy(cr);

  for (const PlacedWindow& w : layout_.windows) {
    for (const PlacedGauge& g : w.gauges) {
      if (!g.entry->served()) continue;  // a placeholder, drawn with the windows
      Placement p{};
      // draw() looks the gauge up again by this index, so the host's gauges must keep their
      // positions while the renderer lives.
      p.gauge = installed_index(host_, g.entry->name);
      GaugeHeader& header = *host_.gauges()[p.gauge].header;
      std::optional<Size> size = renderer_.gauge_size(header);
      p.x = g.x;
      p.y = g.y;
      // The scale follows from the size asked, per axis: a background 200 pixels wide placed 300
      // wide gives 1.5. A gauge without a size takes the panel's scale.
      p.sx = size ? g.w / size->width : scale;
      p.sy = size ? g.h / size->height : scale;
      if (p.sx > largest_gauge_scale || p.sy > largest_gauge_scale) {
        char times[32];
        std::snprintf(times, sizeof times, "%.0f", std::max(p.sx, p.sy));
        throw HostError(cfg.path + ":" + std::to_string(g.entry->line) + ": gauge " +
                        g.entry->name + " would be drawn " + times +
                        " times the size of its bitmaps (its background is " +
                        std::to_string(size->width) + " by " + std::to_string(size->height) +
                        " pixels), more than " + std::to_string(int(largest_gauge_scale)));
      }
      // The edges are rounded, not the width, as in Renderer::gauge_rect. A gauge at 10.4 and 20.3
      // wide spans 10 to 31; in a window from 0 to 25 its clip is cut to 10 to 25, 15 pixels wide.
      int x0 = std::max(w.x, static_cast<int>(std::lround(g.x)));
      int y0 = std::max(w.y, static_cast<int>(std::lround(g.y)));
      int x1 = std::min(w.x + w.w, static_cast<int>(std::lround(g.x + g.w)));
      int y1 = std::min(w.y + w.h, static_cast<int>(std::lround(g.y + g.h)));
      p.clip_x = x0;
      p.clip_y = y0;
      p.clip_w = std::max(0, x1 - x0);
      p.clip_h = std::max(0, y1 - y0);
      p.opaque_root = false;
      // A gauge with an empty clip still gets a placement, but draw() passes over it in both of
      // its loops.
      if (p.clip_w == 0 || p.clip_h == 0) {
        outside_.push_back(g.entry);
      } else if (size) {
        // The root's own pixels tell whether it is opaque; its size at the
        // gauge's scale whether it covers the clip. Nothing is scaled here.
        const Element& root = *header.elements[0];
        cairo_surface_t* s = renderer_.bitmaps().get(root.bitmap, root.image_flags & image_transparent);
        if (s != nullptr && cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24) {
          Size scaled = scaled_size(*renderer_.bitmaps().bitmap(root.bitmap), p.sx, p.sy);
          double rx = std::round(p.x + root.position.x * p.sx);
          double ry = std::round(p.y + root.position.y * p.sy);
          // The root must reach all four edges of the clip; one uncovered column would keep stale
          // pixels if draw() left out the background there.
          p.opaque_root = rx <= x0 && ry <= y0 && rx + scaled.width >= x1 && ry + scaled.height >= y1;
        }
      }
      placements_.push_back(std::move(p));
    }
  }
}

void PanelRenderer::draw(bool every_gauge) {
  const bool whole = !drawn_ || every_gauge;
  const uint64_t frame = host_.frame_count();
  damage_.clear();
  if (!drawn_) damage_.push_back({0, 0, layout_.width, layout_.height});
  // Every placement with a clip is advanced, even when the whole picture is due, because paint()
  // draws from the boxes and angles that advance() leaves in the state.
  for (Placement& p : placements_) {
    const DeviceRect clip{p.clip_x, p.clip_y, p.clip_x + p.clip_w, p.clip_y + p.clip_h};
    if (clip.empty()) continue;
    std::vector<DeviceRect> changed = renderer_.advance(host_.gauges()[p.gauge], p.state, frame,
                                                        p.x, p.y, p.sx, p.sy, clip);
    // At the first drawing damage_ already holds the whole picture, so the gauges' own rectangles
    // add nothing.
    if (!drawn_) continue;
    if (every_gauge) {
      damage_.push_back(clip);  // overlapping rectangles are fine: they are clipped and filled as one
      continue;
    }
    for (const DeviceRect& r : changed) add_rect(damage_, r.cut(clip));
  }
  drawn_ = true;
  if (damage_.empty()) return;

  cairo_t* cr = cairo_create(image_.get());
  // What lies under the gauges first, but not where a gauge's opaque root
  // covers a rectangle whole.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, base_.get(), 0, 0);
  for (const DeviceRect& r : damage_) {
    // The root, view 0, must be shown at this frame: when it is hidden, the background shows
    // through. A rectangle spread over two opaque gauges lies within neither clip, so its
    // background is drawn.
    bool covered = std::any_of(placements_.begin(), placements_.end(), [&](const Placement& p) {
      return p.opaque_root && host_.gauges()[p.gauge].views.at(0).asked && r.x0 >= p.clip_x &&
             r.y0 >= p.clip_y && r.x1 <= p.clip_x + p.clip_w && r.y1 <= p.clip_y + p.clip_h;
    });
    if (!covered) cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  }
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  std::vector<DeviceRect> within;
  // Gauges that did not change are repainted too where damage meets their clip, since the
  // background was just laid over them. Keeping the placement order keeps overlapping gauges
  // stacked the same way.
  for (Placement& p : placements_) {
    const DeviceRect clip{p.clip_x, p.clip_y, p.clip_x + p.clip_w, p.clip_y + p.clip_h};
    within.clear();
    for (const DeviceRect& r : damage_)
      if (r.meets(clip)) within.push_back(r.cut(clip));
    if (within.empty()) continue;
    cairo_save(cr);
    for (const DeviceRect& r : within) cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    cairo_clip(cr);
    // Without a filter each shown element is drawn; otherwise those whose box misses the damage
    // are skipped. The clip set above still bounds the pixels touched.
    renderer_.paint(cr, host_.gauges()[p.gauge], p.state, p.x, p.y, p.sx, p.sy,
                    whole ? nullptr : &within);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(image_.get());
}
