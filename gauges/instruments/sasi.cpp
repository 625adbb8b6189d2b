// SASI: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement sasi_background = make_static(0, {0, 0}, &gauge_sasi, 0x1, nullptr);

Element* const sasi_elements[] = {&sasi_background.head, nullptr};

constinit MouseRect sasi_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_sasi = gauge_header("SASI", sasi_elements, 126, sasi_rects, nullptr);
