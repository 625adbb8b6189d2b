// FQ2: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement fq2_background = make_static(0, {0, 0}, &gauge_fq2, 0x1, nullptr);

Element* const fq2_elements[] = {&fq2_background.head, nullptr};

constinit MouseRect fq2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_fq2 = gauge_header("FQ2", fq2_elements, 103, fq2_rects, nullptr);
