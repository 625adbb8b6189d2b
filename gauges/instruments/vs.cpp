// VS: the vertical speed indicator with its resolution-advisory ring (bitmap 9728).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement vs_background =
    make_static(9728, {0, 0}, &gauge_vs, 0x4001, fail_20_2_19_1);

Element* const vs_elements[] = {&vs_background.head, nullptr};

constinit MouseRect vs_rects[] = {
    rect_parent(43894),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_vs = gauge_header("VS", vs_elements, 178, vs_rects, vs_callback);

void KV_CALL vs_callback(GaugeHeader*, int32_t, uint32_t) {}
