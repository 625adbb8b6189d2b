// GEAR: the landing-gear panel: lever, down-and-locked lamps and lamp test (bitmap 8448).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement gear_background = make_static(8448, {0, 0}, &gauge_gear, 0x1, nullptr);

Element* const gear_elements[] = {&gear_background.head, nullptr};

constinit MouseRect gear_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_gear = gauge_header("GEAR", gear_elements, 79, gear_rects, gear_callback);

void KV_CALL gear_callback(GaugeHeader*, int32_t, uint32_t) {}
