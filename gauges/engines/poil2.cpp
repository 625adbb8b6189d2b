// POIL2: the engine 2 propeller oil pressure/temperature dial (bitmap 12352, shared with POIL1).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement poil2_background =
    make_static(12352, {0, 0}, &gauge_poil2, 0x4003, nullptr);

Element* const poil2_elements[] = {&poil2_background.head, nullptr};

constinit MouseRect poil2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_poil2 = gauge_header("POIL2", poil2_elements, 103, poil2_rects, nullptr);
