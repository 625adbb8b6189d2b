/*
 * Edits the image flags of an element found by following first children, and supplies stock
 * callbacks.
 */
#include "frame/element_model.h"

namespace {
// Depth 0 returns e itself; a null start or null first child also yields null.
Element* walk(Element* e, int depth) {
  for (int i = 0; e != nullptr && i < depth; ++i)
    e = (e->children != nullptr) ? e->children[0] : nullptr;
  return e;
}
}  // namespace

void element_set_flags(Element* first, int depth, uint32_t mask) {
  if (Element* e = walk(first, depth)) e->image_flags |= mask;
}

void element_clear_flags(Element* first, int depth, uint32_t mask) {
  if (Element* e = walk(first, depth)) e->image_flags &= ~mask;
}

// The cast is unchecked: e must head a SliderElement.
double KV_CALL slider_x_cb(Element* e) { return as<SliderElement>(e).x_var.current; }
double KV_CALL slider_y_cb(Element* e) { return as<SliderElement>(e).y_var.current; }
void KV_CALL null_callback(GaugeHeader*, int32_t, uint32_t) {}
