// POIL1: the engine 1 propeller oil dial, 104 by 104 (bitmap 12352, shared
// with POIL2): the pressure needle on the upper arc, the temperature needle on
// the lower arc, and the cover over both pivots. All three images take image
// flags 0x4003; the needles read the engine oil variables with their own factors.
// No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const poil1_next[3][2];

// depth 0: pressure above, temperature marked to 100 below
constinit StaticImageElement poil1_dial =
    dial_face(12352, &gauge_poil1, children_of(poil1_next, 0), poil_image_flags);
// depth 1: pressure needle
constinit NeedleElement poil1_press_needle =
    dial_needle(oil_needle_bitmap, oil_needle_pivot, &gauge_poil1, tok_engine1_oil_press_raw,
                oil_press_table, poil_press_cb, children_of(poil1_next, 1));
// depth 2: temperature needle
constinit NeedleElement poil1_temp_needle =
    dial_needle(oil_needle_bitmap, oil_needle_pivot, &gauge_poil1, tok_engine1_oil_temp_raw,
                oil_temp_table, poil_temp_cb, children_of(poil1_next, 2));
// depth 3: bar and hub over both pivots
constinit StaticImageElement poil1_cover = oil_cover(&gauge_poil1, poil_image_flags);

Element* const poil1_next[3][2] = {
    {&poil1_press_needle.head, nullptr},
    {&poil1_temp_needle.head, nullptr},
    {&poil1_cover.head, nullptr},
};
Element* const poil1_elements[] = {&poil1_dial.head, nullptr};

constinit DialRects poil1_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_poil1 =
    gauge_header("POIL1", poil1_elements, engine_dial_size_mm, poil1_rects.data(), nullptr);
constinit GaugeNames gauge_poil1_names = gauge_names(gauge_poil1, oil_dial_names);
