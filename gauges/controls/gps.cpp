// GPS: the NAV/GPS source annunciator (bitmap 13568).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement gps_background = make_static(13568, {0, 0}, &gauge_gps, 0x3, nullptr);

Element* const gps_elements[] = {&gps_background.head, nullptr};

constinit MouseRect gps_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_gps = gauge_header("GPS", gps_elements, 32, gps_rects, nullptr);
