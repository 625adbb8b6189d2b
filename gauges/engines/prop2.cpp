// PROP2: the engine 2 propeller RPM dial (bitmap 10336, shared with PROP1).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement prop2_background =
    make_static(10336, {0, 0}, &gauge_prop2, 0x4001, nullptr);

Element* const prop2_elements[] = {&prop2_background.head, nullptr};

constinit MouseRect prop2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_prop2 = gauge_header("PROP2", prop2_elements, 103, prop2_rects, nullptr);
