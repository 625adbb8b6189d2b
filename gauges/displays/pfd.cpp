// PFD: placeholder root until its element table is written.
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement pfd_background = make_static(0, {0, 0}, &gauge_pfd, 0x1, nullptr);

Element* const pfd_elements[] = {&pfd_background.head, nullptr};

constinit MouseRect pfd_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_pfd = gauge_header("PFD", pfd_elements, 165, pfd_rects, pfd_callback);

void KV_CALL pfd_callback(GaugeHeader*, int32_t, uint32_t) {}
