// IND: the indication panel, caption lamps of both engines in two columns (bitmap 8192).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement ind_background = make_static(8192, {0, 0}, &gauge_ind, 0x1, fail_20_3);

Element* const ind_elements[] = {&ind_background.head, nullptr};

constinit MouseRect ind_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_ind = gauge_header("IND", ind_elements, 68, ind_rects, ind_callback);

void KV_CALL ind_callback(GaugeHeader*, int32_t, uint32_t) {}
