// TRQ1: the engine 1 torque dial (bitmap 10272, shared with TRQ2).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement trq1_background =
    make_static(10272, {0, 0}, &gauge_trq1, 0x4001, nullptr);

Element* const trq1_elements[] = {&trq1_background.head, nullptr};

constinit MouseRect trq1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_trq1 = gauge_header("TRQ1", trq1_elements, 103, trq1_rects, nullptr);
