// FF1: the engine 1 fuel flow dial (bitmap 10352, shared with FF2).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement ff1_background =
    make_static(10352, {0, 0}, &gauge_ff1, 0x4001, nullptr);

Element* const ff1_elements[] = {&ff1_background.head, nullptr};

constinit MouseRect ff1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_ff1 = gauge_header("FF1", ff1_elements, 103, ff1_rects, nullptr);
