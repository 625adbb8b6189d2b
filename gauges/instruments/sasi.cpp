// SASI: the standby airspeed indicator, 40 to 300 knots (bitmap 10240).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement sasi_background =
    make_static(10240, {0, 0}, &gauge_sasi, 0x4001, fail_20_2_6_1);

Element* const sasi_elements[] = {&sasi_background.head, nullptr};

constinit MouseRect sasi_rects[] = {
    rect_parent(43778),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_sasi = gauge_header("SASI", sasi_elements, 126, sasi_rects, nullptr);
