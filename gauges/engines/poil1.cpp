// POIL1: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement poil1_background = make_static(0, {0, 0}, &gauge_poil1, 0x1, nullptr);

Element* const poil1_elements[] = {&poil1_background.head, nullptr};

constinit MouseRect poil1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_poil1 = gauge_header("POIL1", poil1_elements, 103, poil1_rects, nullptr);
