// DHL: the decision-height lamp (bitmap 12928).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement dhl_background =
    make_static(12928, {0, 0}, &gauge_dhl, 0x1, fail_20_3);

Element* const dhl_elements[] = {&dhl_background.head, nullptr};

constinit MouseRect dhl_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_dhl = gauge_header("DHL", dhl_elements, 22, dhl_rects, null_callback);
