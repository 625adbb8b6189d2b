// TGT1: the engine 1 turbine temperature dial with its readout (bitmap 10304, shared with TGT2).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement tgt1_background =
    make_static(10304, {0, 0}, &gauge_tgt1, 0x4001, nullptr);

Element* const tgt1_elements[] = {&tgt1_background.head, nullptr};

constinit MouseRect tgt1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_tgt1 = gauge_header("TGT1", tgt1_elements, 103, tgt1_rects, nullptr);
