// SALT: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement salt_background = make_static(0, {0, 0}, &gauge_salt, 0x1, nullptr);

Element* const salt_elements[] = {&salt_background.head, nullptr};

constinit MouseRect salt_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_salt = gauge_header("SALT", salt_elements, 123, salt_rects, nullptr);
