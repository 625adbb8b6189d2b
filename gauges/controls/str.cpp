// STR: the strobe switch (black backing 13648, shared by the five light switches).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement str_background = make_static(13648, {0, 0}, &gauge_str, 0x3, nullptr);

Element* const str_elements[] = {&str_background.head, nullptr};

constinit MouseRect str_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_str = gauge_header("STR", str_elements, 64, str_rects, nullptr);
