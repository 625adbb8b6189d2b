// CLK: the panel clock with its chronometer (bitmap 8960).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement clk_background =
    make_static(8960, {0, 0}, &gauge_clk, 0x4001, fail_20_1);

Element* const clk_elements[] = {&clk_background.head, nullptr};

constinit MouseRect clk_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_clk = gauge_header("CLK", clk_elements, 83, clk_rects, clk_callback);

void KV_CALL clk_callback(GaugeHeader*, int32_t, uint32_t) {}
