// PROP2: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement prop2_background = make_static(0, {0, 0}, &gauge_prop2, 0x1, nullptr);

Element* const prop2_elements[] = {&prop2_background.head, nullptr};

constinit MouseRect prop2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_prop2 = gauge_header("PROP2", prop2_elements, 103, prop2_rects, nullptr);
