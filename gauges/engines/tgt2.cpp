// TGT2: the engine 2 turbine temperature dial, 104 by 104 (bitmap 10304,
// shared with TGT1): the digital readout between the dial and the needle,
// both on tok_engine2_turbine_temp_rankine. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const tgt2_next[2][2];

// depth 0: temperature dial, 0 to 10 hundreds, with the readout window
constinit StaticImageElement tgt2_dial =
    dial_face(10304, &gauge_tgt2, children_of(tgt2_next, 0));
// depth 1: readout, 3 characters
constinit StringElement tgt2_readout =
    tgt_readout(&gauge_tgt2, tok_engine2_turbine_temp_rankine, children_of(tgt2_next, 1));
// depth 2: needle
constinit NeedleElement tgt2_needle =
    dial_needle(dial_needle_bitmap, dial_needle_pivot, &gauge_tgt2,
                tok_engine2_turbine_temp_rankine, tgt_table, tgt_needle_cb);

Element* const tgt2_next[2][2] = {
    {&tgt2_readout.head, nullptr},
    {&tgt2_needle.head, nullptr},
};
Element* const tgt2_elements[] = {&tgt2_dial.head, nullptr};

constinit DialRects tgt2_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_tgt2 =
    gauge_header("TGT2", tgt2_elements, engine_dial_size_mm, tgt2_rects.data(), nullptr);
constinit GaugeNames gauge_tgt2_names = gauge_names(gauge_tgt2, tgt_dial_names);
