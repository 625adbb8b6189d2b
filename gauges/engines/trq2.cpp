// TRQ2: the engine 2 torque dial (bitmap 10272, shared with TRQ1).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement trq2_background =
    make_static(10272, {0, 0}, &gauge_trq2, 0x4001, nullptr);

Element* const trq2_elements[] = {&trq2_background.head, nullptr};

constinit MouseRect trq2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_trq2 = gauge_header("TRQ2", trq2_elements, 103, trq2_rects, nullptr);
