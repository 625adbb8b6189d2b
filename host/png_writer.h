// The host's PNG writer: a cairo image surface written as PNG at zlib level
// 1 with one filter (up) for every row, about four times faster than the
// drawing library's writer (default level, adaptive filtering) for some 10 %
// more bytes on the panel's picture. The same pixels: 8-bit RGB for an opaque surface, RGBA with
// the alpha undone for one with alpha. Other formats go through cairo's own
// writer.
#pragma once

#include <cairo.h>

cairo_status_t write_png_fast(cairo_surface_t* image, cairo_write_func_t write, void* closure);
