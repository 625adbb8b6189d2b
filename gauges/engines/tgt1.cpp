// TGT1: the engine 1 turbine temperature dial, 104 by 104 (bitmap 10304,
// shared with TGT2): the digital readout between the dial and the needle,
// both on tok_engine1_turbine_temp_rankine. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const tgt1_next[2][2];

// depth 0: temperature dial, 0 to 10 hundreds, with the readout window
constinit StaticImageElement tgt1_dial =
    dial_face(10304, &gauge_tgt1, children_of(tgt1_next, 0));
// depth 1: readout, 3 characters
constinit StringElement tgt1_readout =
    tgt_readout(&gauge_tgt1, tok_engine1_turbine_temp_rankine, children_of(tgt1_next, 1));
// depth 2: needle
constinit NeedleElement tgt1_needle =
    dial_needle(dial_needle_bitmap, dial_needle_pivot, &gauge_tgt1,
                tok_engine1_turbine_temp_rankine, tgt_table, tgt_needle_cb);

Element* const tgt1_next[2][2] = {
    {&tgt1_readout.head, nullptr},
    {&tgt1_needle.head, nullptr},
};
Element* const tgt1_elements[] = {&tgt1_dial.head, nullptr};

constinit DialRects tgt1_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_tgt1 =
    gauge_header("TGT1", tgt1_elements, engine_dial_size_mm, tgt1_rects.data(), nullptr);
constinit GaugeNames gauge_tgt1_names = gauge_names(gauge_tgt1, tgt_dial_names);
