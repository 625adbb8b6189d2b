// RMI: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement rmi_background = make_static(0, {0, 0}, &gauge_rmi, 0x1, nullptr);

Element* const rmi_elements[] = {&rmi_background.head, nullptr};

constinit MouseRect rmi_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_rmi = gauge_header("RMI", rmi_elements, 165, rmi_rects, nullptr);
