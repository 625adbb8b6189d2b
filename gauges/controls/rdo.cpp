// RDO: the radio and autopilot control panel (bitmap 12640).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement rdo_background = make_static(12640, {0, 0}, &gauge_rdo, 0x1, nullptr);

Element* const rdo_elements[] = {&rdo_background.head, nullptr};

constinit MouseRect rdo_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_rdo = gauge_header("RDO", rdo_elements, 253, rdo_rects, rdo_callback);

void KV_CALL rdo_callback(GaugeHeader*, int32_t, uint32_t) {}
