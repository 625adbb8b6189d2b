// SALT: the standby altimeter (bitmap 10000).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement salt_background =
    make_static(10000, {0, 0}, &gauge_salt, 0x4001, fail_20_1_7_1);

Element* const salt_elements[] = {&salt_background.head, nullptr};

constinit MouseRect salt_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_salt = gauge_header("SALT", salt_elements, 123, salt_rects, nullptr);
