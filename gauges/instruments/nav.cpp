// NAV: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement nav_background = make_static(0, {0, 0}, &gauge_nav, 0x1, nullptr);

Element* const nav_elements[] = {&nav_background.head, nullptr};

constinit MouseRect nav_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_nav = gauge_header("NAV", nav_elements, 193, nav_rects, nav_callback);

void KV_CALL nav_callback(GaugeHeader*, int32_t, uint32_t) {}
