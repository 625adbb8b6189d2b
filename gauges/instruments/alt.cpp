// ALT: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement alt_background = make_static(0, {0, 0}, &gauge_alt, 0x1, nullptr);

Element* const alt_elements[] = {&alt_background.head, nullptr};

constinit MouseRect alt_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_alt = gauge_header("ALT", alt_elements, 183, alt_rects, nullptr);
