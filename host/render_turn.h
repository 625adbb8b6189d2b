// Turned pictures (needles, cards, the attitude sphere) painted by our own
// loop instead of the drawing library's general transformed composite, which
// took most of a frame's drawing: the same bilinear sample (7-bit weights at
// the pixel's centre, nothing beyond the picture's edges), composited over
// the image in place.
//
//   turn_over(image, {{0, 0, 100, 100}}, needle, needle_box, matrix);
//
// Each device pixel's sample point is worked out from that pixel's own
// position alone, never stepped from the start of a clip's row, so a pixel
// comes out the same whatever rectangles it is drawn within: a panel drawn
// from its damaged rectangles equals the panel drawn whole.
#pragma once

#include <cairo.h>

#include <vector>

#include "host/render.h"

// Paints the picture `src` (BitmapCache::turn_source of a surface) through
// `m`, the surface's pixels to device pixels, over `dst` (an ARGB32 or
// RGB24 image whose pixel (0, 0) is device pixel (ox, oy)) within `clip`
// (device pixels). Work is bounded by the rows and spans where a sample can
// reach a drawn pixel. A matrix that cannot be inverted paints nothing.
void turn_over(cairo_surface_t* dst, const std::vector<DeviceRect>& clip, const TurnSource& src,
               const cairo_matrix_t& m, int ox = 0, int oy = 0);

// The same through a cairo context: within its clip, when its target is an
// ARGB32 or RGB24 image, its operator OVER and its clip a set of whole-pixel
// rectangles; false (nothing painted) otherwise, for the caller to paint
// through the drawing library.
bool turn_over(cairo_t* cr, const TurnSource& src, const cairo_matrix_t& m,
               const DeviceRect& bound);
