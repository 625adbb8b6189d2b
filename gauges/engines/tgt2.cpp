// TGT2: the engine 2 turbine temperature dial with its readout (bitmap 10304, shared with TGT1).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement tgt2_background =
    make_static(10304, {0, 0}, &gauge_tgt2, 0x4001, nullptr);

Element* const tgt2_elements[] = {&tgt2_background.head, nullptr};

constinit MouseRect tgt2_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_tgt2 = gauge_header("TGT2", tgt2_elements, 103, tgt2_rects, nullptr);
