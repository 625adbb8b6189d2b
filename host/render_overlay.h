// What a gauge builder asks to see over a rendered gauge: each child mouse
// rectangle's box with its number and name (the numbers `click` takes), and
// each element's position with its number and name (GAUGE#N).
#pragma once

#include <cairo.h>

#include "host/host.h"
#include "host/names.h"
#include "host/render_step.h"  // Overlay

// Draws the overlay of one gauge whose top-left corner lies at device pixel
// (x, y) of cr, gauge pixels scaled by (sx, sy). Rectangles are outlined in
// yellow and labelled at their top-left corner; elements are marked with a
// cyan cross at their position and labelled beside it. Labels keep their
// size whatever the scale, so that they stay readable.
void draw_overlay(cairo_t* cr, const InstalledGauge& g, const ModuleNames& names,
                  const Overlay& overlay, double x, double y, double sx, double sy);
