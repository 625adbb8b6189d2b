// GOP: the GND OP lamp, dark square (bitmap 8704).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement gop_background = make_static(8704, {0, 0}, &gauge_gop, 0x1, fail_20_3);

Element* const gop_elements[] = {&gop_background.head, nullptr};

constinit MouseRect gop_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_gop = gauge_header("GOP", gop_elements, 28, gop_rects, null_callback);
