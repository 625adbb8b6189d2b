// ASI: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement asi_background = make_static(0, {0, 0}, &gauge_asi, 0x1, nullptr);

Element* const asi_elements[] = {&asi_background.head, nullptr};

constinit MouseRect asi_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_asi = gauge_header("ASI", asi_elements, 189, asi_rects, nullptr);
