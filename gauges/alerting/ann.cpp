// ANN: the annunciator panel, four columns by ten rows of caption cells (bitmap 6144).
#include "frame/catalogue.h"
#include "frame/element_model.h"

namespace {

constinit StaticImageElement ann_background = make_static(6144, {0, 0}, &gauge_ann, 0x1, fail_20_3);

Element* const ann_elements[] = {&ann_background.head, nullptr};

constinit MouseRect ann_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

}  // namespace

constinit GaugeHeader gauge_ann = gauge_header("ANN", ann_elements, 153, ann_rects, ann_callback);

void KV_CALL ann_callback(GaugeHeader*, int32_t, uint32_t) {}
