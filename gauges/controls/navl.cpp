// NAVL: the navigation light switch (black backing 13648, shared by the five light switches).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement navl_background =
    make_static(13648, {0, 0}, &gauge_navl, 0x3, nullptr);

Element* const navl_elements[] = {&navl_background.head, nullptr};

constinit MouseRect navl_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_navl = gauge_header("NAVL", navl_elements, 64, navl_rects, nullptr);
