// OIL2: the engine 2 oil pressure and temperature dial (bitmap 12304, shared with OIL1).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement oil2_background =
    make_static(12304, {0, 0}, &gauge_oil2, 0x4001, nullptr);

Element* const oil2_elements[] = {&oil2_background.head, nullptr};

constinit MouseRect oil2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_oil2 = gauge_header("OIL2", oil2_elements, 103, oil2_rects, nullptr);
