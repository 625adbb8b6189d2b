// OIL1: the engine 1 oil pressure and temperature dial (bitmap 12304, shared with OIL2).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement oil1_background =
    make_static(12304, {0, 0}, &gauge_oil1, 0x4001, nullptr);

Element* const oil1_elements[] = {&oil1_background.head, nullptr};

constinit MouseRect oil1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_oil1 = gauge_header("OIL1", oil1_elements, 103, oil1_rects, nullptr);
