// FLAP: the flap position dial (bitmap 12560).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement flap_background =
    make_static(12560, {0, 0}, &gauge_flap, 0x4001, fail_20_2_2_1);

Element* const flap_elements[] = {&flap_background.head, nullptr};

constinit MouseRect flap_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_flap = gauge_header("FLAP", flap_elements, 104, flap_rects, nullptr);
