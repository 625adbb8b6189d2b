// FF2: the engine 2 fuel flow dial (bitmap 10352, shared with FF1).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement ff2_background =
    make_static(10352, {0, 0}, &gauge_ff2, 0x4001, nullptr);

Element* const ff2_elements[] = {&ff2_background.head, nullptr};

constinit MouseRect ff2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_ff2 = gauge_header("FF2", ff2_elements, 103, ff2_rects, nullptr);
