// SLIP: the slip ball (bitmap 12608).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement slip_background =
    make_static(12608, {0, 0}, &gauge_slip, 0x1, nullptr);

Element* const slip_elements[] = {&slip_background.head, nullptr};

constinit MouseRect slip_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_slip = gauge_header("SLIP", slip_elements, 90, slip_rects, nullptr);
