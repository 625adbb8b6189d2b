// ALT: the main altimeter (bitmap 9808).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement alt_background =
    make_static(9808, {0, 0}, &gauge_alt, 0x4001, fail_20_1_7_1);

Element* const alt_elements[] = {&alt_background.head, nullptr};

constinit MouseRect alt_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_alt = gauge_header("ALT", alt_elements, 183, alt_rects, nullptr);
