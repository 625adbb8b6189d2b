// PWR: the lever quadrant: power levers, condition levers and flap handle (bitmap 12800).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement pwr_background = make_static(12800, {0, 0}, &gauge_pwr, 0x1, nullptr);

Element* const pwr_elements[] = {&pwr_background.head, nullptr};

constinit MouseRect pwr_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_pwr = gauge_header("PWR", pwr_elements, 455, pwr_rects, pwr_callback);

void KV_CALL pwr_callback(GaugeHeader*, int32_t, uint32_t) {}
