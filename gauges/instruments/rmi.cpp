// RMI: the radio magnetic indicator (bitmap 9024).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement rmi_background =
    make_static(9024, {0, 0}, &gauge_rmi, 0x4001, fail_20_1_21_1_12_1);

Element* const rmi_elements[] = {&rmi_background.head, nullptr};

constinit MouseRect rmi_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_rmi = gauge_header("RMI", rmi_elements, 165, rmi_rects, nullptr);
