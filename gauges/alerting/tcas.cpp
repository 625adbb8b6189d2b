// TCAS: the traffic display unit (bitmap 9584).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement tcas_background =
    make_static(9584, {0, 0}, &gauge_tcas, 0x1, fail_20_3);

Element* const tcas_elements[] = {&tcas_background.head, nullptr};

constinit MouseRect tcas_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_tcas = gauge_header("TCAS", tcas_elements, 260, tcas_rects, tcas_callback);

void KV_CALL tcas_callback(GaugeHeader*, int32_t, uint32_t) {}
