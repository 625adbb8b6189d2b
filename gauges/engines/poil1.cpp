// POIL1: the engine 1 propeller oil pressure/temperature dial (bitmap 12352, shared with POIL2).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement poil1_background =
    make_static(12352, {0, 0}, &gauge_poil1, 0x4003, nullptr);

Element* const poil1_elements[] = {&poil1_background.head, nullptr};

constinit MouseRect poil1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_poil1 = gauge_header("POIL1", poil1_elements, 103, poil1_rects, nullptr);
