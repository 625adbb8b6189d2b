// OHB: a single button, 25 by 25 (bitmap 12912: a button face with a small
// dial symbol). Its one rectangle has the host send key event 0x10175; no
// gauge callback. The background names a failure list that holds only its
// end record.
#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/names.h"

namespace {

// depth 0: button face
constinit StaticImageElement ohb_button = make_static(12912, {0, 0}, &gauge_ohb, 0x1, fail_none);

Element* const ohb_elements[] = {&ohb_button.head, nullptr};

constinit MouseRect ohb_rects[] = {
    rect_parent(),
    button(0, 0, 24, 24, key_ohb_button),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* ohb_element_names[] = {"button"};
constexpr const char* ohb_rect_names[] = {"button"};

}  // namespace

constinit GaugeHeader gauge_ohb = gauge_header("OHB", ohb_elements, 24, ohb_rects, nullptr);
constinit GaugeNames gauge_ohb_names = gauge_names(gauge_ohb, ohb_element_names, ohb_rect_names);
