// GS: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement gs_background = make_static(0, {0, 0}, &gauge_gs, 0x1, nullptr);

Element* const gs_elements[] = {&gs_background.head, nullptr};

constinit MouseRect gs_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_gs = gauge_header("GS", gs_elements, 831, gs_rects, gs_callback);

void KV_CALL gs_callback(GaugeHeader*, int32_t, uint32_t) {}
