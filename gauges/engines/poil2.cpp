// POIL2: the engine 2 propeller oil dial, 104 by 104 (bitmap 12352, shared
// with POIL1): the pressure needle on the upper arc, the temperature needle on
// the lower arc, and the cover over both pivots. All three images take image
// flags 0x4003; the needles read the engine oil variables with their own factors.
// No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const poil2_next[3][2];

// depth 0: pressure above, temperature marked to 100 below
constinit StaticImageElement poil2_dial =
    dial_face(12352, &gauge_poil2, children_of(poil2_next, 0), poil_image_flags);
// depth 1: pressure needle
constinit NeedleElement poil2_press_needle =
    dial_needle(oil_needle_bitmap, oil_needle_pivot, &gauge_poil2, tok_engine2_oil_press_raw,
                oil_press_table, poil_press_cb, children_of(poil2_next, 1));
// depth 2: temperature needle
constinit NeedleElement poil2_temp_needle =
    dial_needle(oil_needle_bitmap, oil_needle_pivot, &gauge_poil2, tok_engine2_oil_temp_raw,
                oil_temp_table, poil_temp_cb, children_of(poil2_next, 2));
// depth 3: bar and hub over both pivots
constinit StaticImageElement poil2_cover = oil_cover(&gauge_poil2, poil_image_flags);

Element* const poil2_next[3][2] = {
    {&poil2_press_needle.head, nullptr},
    {&poil2_temp_needle.head, nullptr},
    {&poil2_cover.head, nullptr},
};
Element* const poil2_elements[] = {&poil2_dial.head, nullptr};

constinit DialRects poil2_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_poil2 =
    gauge_header("POIL2", poil2_elements, engine_dial_size_mm, poil2_rects.data(), nullptr);
constinit GaugeNames gauge_poil2_names = gauge_names(gauge_poil2, oil_dial_names);
