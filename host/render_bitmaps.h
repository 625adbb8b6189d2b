// Bitmaps of a resource pack as cairo surfaces, made once per id, key colour
// and scale.
#pragma once

#include <cairo.h>

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// A new image surface; throws HostError naming `what` when the drawing
// library cannot make it (out of memory, a side beyond its limit).
Surface new_image(cairo_format_t format, int width, int height, const std::string& what);

// A bitmap's size at (sx, sy) device pixels per bitmap pixel, as the cache
// makes it: whole pixels, at least one each way.
Size scaled_size(const Bitmap& b, double sx, double sy);

// The filter that scales a picture of w by h pixels to out_w by out_h: at a
// whole number of device pixels per pixel each way each pixel becomes a
// sharp block (a legend's pixel lettering stays crisp at --scale 4), at any
// other scale the smoothing filter.
cairo_filter_t scaling_filter(int w, int h, int out_w, int out_h);

// Bitmaps drawn at a scale are made once at that size, unless they would be
// larger than this and than what the gauge shows: those are painted from
// their own pixels (host/render_kinds.cpp), so that memory follows what is
// drawn.
inline constexpr double prescaled_floor_px = 16.0 * 1024 * 1024;

// A picture ready to be turned (host/render_turn.h): the part of a surface
// that holds drawn pixels as premultiplied ARGB32 (an opaque surface's alpha
// made whole), with a transparent texel all round, so that the four texels
// of any sample that can reach a drawn pixel lie inside it. Its pixel (0, 0)
// is pixel (x, y) of the surface. No picture when nothing is drawn.
//
// `clear` holds, for each place a sample's top-left texel can take in it
// (all but the last column and row), how many texels away (the larger of
// across and down) the nearest place is whose four texels are not all
// transparent, 0 at such a place itself, at most 255: a turned sample that
// lands in a card's empty middle skips ahead as far as that allows.
struct TurnSource {
  Surface padded;
  int x = 0, y = 0;
  std::vector<uint8_t> clear;
};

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

  // The surface from get() as turn_over() reads it, made once.
  const TurnSource& turn_source(cairo_surface_t* s);

  // The bytes of pixels the cache holds.
  size_t bytes() const;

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
  std::map<cairo_surface_t*, TurnSource> turn_sources_;
};

// The part `box` of an ARGB32 or RGB24 image surface, ready to be turned.
TurnSource make_turn_source(cairo_surface_t* s, const BitmapCache::Box& box);
