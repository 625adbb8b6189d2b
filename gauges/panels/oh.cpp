// OH: the overhead panel, 600 by 301 (bitmap 4608).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement oh_panel = make_static(4608, {0, 0}, &gauge_oh, 0x1, fail_2_1);

Element* const oh_elements[] = {&oh_panel.head, nullptr};

constinit MouseRect oh_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_oh = gauge_header("OH", oh_elements, 599, oh_rects, oh_callback);

void KV_CALL oh_callback(GaugeHeader*, int32_t, uint32_t) {}
