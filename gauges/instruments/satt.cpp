// SATT: the standby attitude indicator (bitmap 10080).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement satt_background =
    make_static(10080, {0, 0}, &gauge_satt, 0x4001, fail_8_1);

Element* const satt_elements[] = {&satt_background.head, nullptr};

constinit MouseRect satt_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_satt = gauge_header("SATT", satt_elements, 85, satt_rects, nullptr);
