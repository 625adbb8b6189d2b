// NAV: the course indicator (bitmap 9472).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement nav_background =
    make_static(9472, {0, 0}, &gauge_nav, 0x4001, fail_20_1_21_1_14_1);

Element* const nav_elements[] = {&nav_background.head, nullptr};

constinit MouseRect nav_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_nav = gauge_header("NAV", nav_elements, 193, nav_rects, nav_callback);

void KV_CALL nav_callback(GaugeHeader*, int32_t, uint32_t) {}
