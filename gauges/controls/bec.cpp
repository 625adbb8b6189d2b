// BEC: the beacon switch (black backing 13648, shared by the five light switches).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement bec_background = make_static(13648, {0, 0}, &gauge_bec, 0x3, nullptr);

Element* const bec_elements[] = {&bec_background.head, nullptr};

constinit MouseRect bec_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_bec = gauge_header("BEC", bec_elements, 64, bec_rects, nullptr);
