// OHB: a single button, 25 by 25 (bitmap 12912).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement ohb_background =
    make_static(12912, {0, 0}, &gauge_ohb, 0x1, fail_none);

Element* const ohb_elements[] = {&ohb_background.head, nullptr};

constinit MouseRect ohb_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_ohb = gauge_header("OHB", ohb_elements, 24, ohb_rects, nullptr);
