// ND: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement nd_background = make_static(0, {0, 0}, &gauge_nd, 0x1, nullptr);

Element* const nd_elements[] = {&nd_background.head, nullptr};

constinit MouseRect nd_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_nd = gauge_header("ND", nd_elements, 156, nd_rects, nd_callback);

void KV_CALL nd_callback(GaugeHeader*, int32_t, uint32_t) {}
