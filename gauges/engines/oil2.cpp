// OIL2: the engine 2 oil dial, 104 by 104 (bitmap 12304, shared with
// OIL1): the pressure needle on the upper arc, the temperature needle on the
// lower arc, and the cover over both pivots. The cover takes the family's 0x4001.
// No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const oil2_next[3][2];

// depth 0: pressure 0 to 200 above, temperature -50 to 150 below
constinit StaticImageElement oil2_dial =
    dial_face(12304, &gauge_oil2, children_of(oil2_next, 0), engine_face_flags);
// depth 1: pressure needle
constinit NeedleElement oil2_press_needle =
    dial_needle(oil_needle_bitmap, oil_needle_pivot, &gauge_oil2, tok_engine2_oil_press_raw,
                oil_press_table, oil_press_cb, children_of(oil2_next, 1));
// depth 2: temperature needle
constinit NeedleElement oil2_temp_needle =
    dial_needle(oil_needle_bitmap, oil_needle_pivot, &gauge_oil2, tok_engine2_oil_temp_raw,
                oil_temp_table, oil_temp_cb, children_of(oil2_next, 2));
// depth 3: bar and hub over both pivots
constinit StaticImageElement oil2_cover = oil_cover(&gauge_oil2, engine_face_flags);

Element* const oil2_next[3][2] = {
    {&oil2_press_needle.head, nullptr},
    {&oil2_temp_needle.head, nullptr},
    {&oil2_cover.head, nullptr},
};
Element* const oil2_elements[] = {&oil2_dial.head, nullptr};

constinit DialRects oil2_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_oil2 =
    gauge_header("OIL2", oil2_elements, engine_dial_size_mm, oil2_rects.data(), nullptr);
constinit GaugeNames gauge_oil2_names = gauge_names(gauge_oil2, oil_dial_names);
