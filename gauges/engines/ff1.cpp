// FF1: the engine 1 fuel flow dial, 104 by 104 (bitmap 10352, shared with
// FF2), one needle on tok_engine1_fuel_flow_raw. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const ff1_next[1][2];

// depth 0: fuel flow dial, 0 to 10 hundreds
constinit StaticImageElement ff1_dial = dial_face(10352, &gauge_ff1, children_of(ff1_next, 0));
// depth 1: needle
constinit NeedleElement ff1_needle =
    dial_needle(ff_needle_bitmap, ff_needle_pivot, &gauge_ff1, tok_engine1_fuel_flow_raw,
                ff_table, ff_needle_cb);

Element* const ff1_next[1][2] = {{&ff1_needle.head, nullptr}};
Element* const ff1_elements[] = {&ff1_dial.head, nullptr};

constinit DialRects ff1_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_ff1 =
    gauge_header("FF1", ff1_elements, engine_dial_size_mm, ff1_rects.data(), nullptr);
constinit GaugeNames gauge_ff1_names = gauge_names(gauge_ff1, one_needle_dial_names);
