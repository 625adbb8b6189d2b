// CTRS: the trim indicator panel (bitmap 12368).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement ctrs_background =
    make_static(12368, {0, 0}, &gauge_ctrs, 0x4001, nullptr);

Element* const ctrs_elements[] = {&ctrs_background.head, nullptr};

constinit MouseRect ctrs_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_ctrs = gauge_header("CTRS", ctrs_elements, 176, ctrs_rects, nullptr);
