// VGEAR: the three gear-down repeater lamps (bitmap 13056).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement vgear_background =
    make_static(13056, {0, 0}, &gauge_vgear, 0x1, nullptr);

Element* const vgear_elements[] = {&vgear_background.head, nullptr};

constinit MouseRect vgear_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_vgear = gauge_header("VGEAR", vgear_elements, 72, vgear_rects, vgear_callback);

void KV_CALL vgear_callback(GaugeHeader*, int32_t, uint32_t) {}
