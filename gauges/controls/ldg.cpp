// LDG: the landing light switch (black backing 13648, shared by the five light switches).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement ldg_background = make_static(13648, {0, 0}, &gauge_ldg, 0x3, nullptr);

Element* const ldg_elements[] = {&ldg_background.head, nullptr};

constinit MouseRect ldg_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_ldg = gauge_header("LDG", ldg_elements, 64, ldg_rects, ldg_callback);

void KV_CALL ldg_callback(GaugeHeader*, int32_t, uint32_t) {}
