// TRQ2: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement trq2_background = make_static(0, {0, 0}, &gauge_trq2, 0x1, nullptr);

Element* const trq2_elements[] = {&trq2_background.head, nullptr};

constinit MouseRect trq2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_trq2 = gauge_header("TRQ2", trq2_elements, 103, trq2_rects, nullptr);
