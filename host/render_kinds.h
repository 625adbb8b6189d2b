// The drawing of each element kind, one function a kind indexed by
// ElementKind as the host's kind table is (host/element_kinds.h).
#pragma once

#include <cairo.h>

#include <cstdint>

#include "host/render.h"

// One element being drawn: where the gauge lies on the device and the
// renderer's slot for the element.
struct Pass {
  Renderer& r;
  cairo_t* cr;  // none while preparing
  double x, y, sx, sy;  // gauge origin in device pixels, device pixels per gauge pixel
  uint64_t updates;      // frames since the gauge was last drawn
  GaugeRenderState::Slot& slot;
  double shown_px;  // the device pixels the gauge shows: its clip's area
};

// Brings the slot to the element's view (cr is not used): a needle's angle,
// a string's picture. Answers the device pixels draw_element() can touch,
// before any clip; empty for an element that draws nothing.
DeviceRect prepare_element(Pass& p, const ElementView& v);

// Draws one element's view, as prepare_element() left its slot, with the
// kind's own function; an element of an unknown kind is not drawn.
void draw_element(Pass& p, const ElementView& v);
