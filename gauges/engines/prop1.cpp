// PROP1: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement prop1_background = make_static(0, {0, 0}, &gauge_prop1, 0x1, nullptr);

Element* const prop1_elements[] = {&prop1_background.head, nullptr};

constinit MouseRect prop1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_prop1 = gauge_header("PROP1", prop1_elements, 103, prop1_rects, nullptr);
