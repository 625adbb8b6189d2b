// GPS: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement gps_background = make_static(0, {0, 0}, &gauge_gps, 0x1, nullptr);

Element* const gps_elements[] = {&gps_background.head, nullptr};

constinit MouseRect gps_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_gps = gauge_header("GPS", gps_elements, 32, gps_rects, nullptr);
