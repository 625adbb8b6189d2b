// RPM2: the engine 2 RPM dial (bitmap 10320, shared with RPM1).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement rpm2_background =
    make_static(10320, {0, 0}, &gauge_rpm2, 0x4001, nullptr);

Element* const rpm2_elements[] = {&rpm2_background.head, nullptr};

constinit MouseRect rpm2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_rpm2 = gauge_header("RPM2", rpm2_elements, 103, rpm2_rects, nullptr);
