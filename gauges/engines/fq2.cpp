// FQ2: the engine 2 fuel quantity dial (bitmap 10384, shared with FQ1).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement fq2_background =
    make_static(10384, {0, 0}, &gauge_fq2, 0x4001, nullptr);

Element* const fq2_elements[] = {&fq2_background.head, nullptr};

constinit MouseRect fq2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_fq2 = gauge_header("FQ2", fq2_elements, 103, fq2_rects, nullptr);
