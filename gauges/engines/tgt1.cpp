// TGT1: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement tgt1_background = make_static(0, {0, 0}, &gauge_tgt1, 0x1, nullptr);

Element* const tgt1_elements[] = {&tgt1_background.head, nullptr};

constinit MouseRect tgt1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_tgt1 = gauge_header("TGT1", tgt1_elements, 103, tgt1_rects, nullptr);
