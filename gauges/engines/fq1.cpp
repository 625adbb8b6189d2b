// FQ1: the engine 1 fuel quantity dial (bitmap 10384, shared with FQ2).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement fq1_background =
    make_static(10384, {0, 0}, &gauge_fq1, 0x4001, nullptr);

Element* const fq1_elements[] = {&fq1_background.head, nullptr};

constinit MouseRect fq1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_fq1 = gauge_header("FQ1", fq1_elements, 103, fq1_rects, nullptr);
