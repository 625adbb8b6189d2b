// PROP1: the engine 1 propeller RPM dial (bitmap 10336, shared with PROP2).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement prop1_background =
    make_static(10336, {0, 0}, &gauge_prop1, 0x4001, nullptr);

Element* const prop1_elements[] = {&prop1_background.head, nullptr};

constinit MouseRect prop1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_prop1 = gauge_header("PROP1", prop1_elements, 103, prop1_rects, nullptr);
