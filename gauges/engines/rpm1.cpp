// RPM1: the engine 1 RPM dial, carrying the engine logic (bitmap 10320, shared with RPM2).
#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "gauges/engines/engines.h"

constinit HostVariable rpm1_cond1_lever = var(0x82);
constinit HostVariable rpm1_cond2_lever = var(0xa5);

namespace {

constinit StaticImageElement rpm1_background =
    make_static(10320, {0, 0}, &gauge_rpm1, 0x4001, nullptr);

Element* const rpm1_elements[] = {&rpm1_background.head, nullptr};

constinit MouseRect rpm1_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_rpm1 = gauge_header("RPM1", rpm1_elements, 103, rpm1_rects, rpm1_callback);

void KV_CALL rpm1_callback(GaugeHeader*, int32_t, uint32_t) {}
