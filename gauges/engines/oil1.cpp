// OIL1: the engine 1 oil dial, 104 by 104 (bitmap 12304, shared with
// OIL2): the pressure needle on the upper arc, the temperature needle on the
// lower arc, and the cover over both pivots. The cover takes the family's 0x4001.
// No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const oil1_next[3][2];

// depth 0: pressure 0 to 200 above, temperature -50 to 150 below
constinit StaticImageElement oil1_dial =
    dial_face(12304, &gauge_oil1, children_of(oil1_next, 0), engine_face_flags);
// depth 1: pressure needle
constinit NeedleElement oil1_press_needle =
    dial_needle(oil_needle_bitmap, oil_needle_pivot, &gauge_oil1, tok_engine1_oil_press_raw,
                oil_press_table, oil_press_cb, children_of(oil1_next, 1));
// depth 2: temperature needle
constinit NeedleElement oil1_temp_needle =
    dial_needle(oil_needle_bitmap, oil_needle_pivot, &gauge_oil1, tok_engine1_oil_temp_raw,
                oil_temp_table, oil_temp_cb, children_of(oil1_next, 2));
// depth 3: bar and hub over both pivots
constinit StaticImageElement oil1_cover = oil_cover(&gauge_oil1, engine_face_flags);

Element* const oil1_next[3][2] = {
    {&oil1_press_needle.head, nullptr},
    {&oil1_temp_needle.head, nullptr},
    {&oil1_cover.head, nullptr},
};
Element* const oil1_elements[] = {&oil1_dial.head, nullptr};

constinit DialRects oil1_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_oil1 =
    gauge_header("OIL1", oil1_elements, engine_dial_size_mm, oil1_rects.data(), nullptr);
constinit GaugeNames gauge_oil1_names = gauge_names(gauge_oil1, oil_dial_names);
