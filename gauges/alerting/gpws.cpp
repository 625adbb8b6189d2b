// GPWS: the ground proximity warning unit with its two lamp-buttons (bitmap 8544).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement gpws_background = make_static(8544, {0, 0}, &gauge_gpws, 0x1, nullptr);

Element* const gpws_elements[] = {&gpws_background.head, nullptr};

constinit MouseRect gpws_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_gpws = gauge_header("GPWS", gpws_elements, 56, gpws_rects, gpws_callback);

void KV_CALL gpws_callback(GaugeHeader*, int32_t, uint32_t) {}
