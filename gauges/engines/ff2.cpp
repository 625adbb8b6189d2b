// FF2: the engine 2 fuel flow dial, 104 by 104 (bitmap 10352, shared with
// FF1), one needle on tok_engine2_fuel_flow_raw. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const ff2_next[1][2];

// depth 0: fuel flow dial, 0 to 10 hundreds
constinit StaticImageElement ff2_dial = dial_face(10352, &gauge_ff2, children_of(ff2_next, 0));
// depth 1: needle
constinit NeedleElement ff2_needle =
    dial_needle(ff_needle_bitmap, ff_needle_pivot, &gauge_ff2, tok_engine2_fuel_flow_raw,
                ff_table, ff_needle_cb);

Element* const ff2_next[1][2] = {{&ff2_needle.head, nullptr}};
Element* const ff2_elements[] = {&ff2_dial.head, nullptr};

constinit DialRects ff2_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_ff2 =
    gauge_header("FF2", ff2_elements, engine_dial_size_mm, ff2_rects.data(), nullptr);
constinit GaugeNames gauge_ff2_names = gauge_names(gauge_ff2, one_needle_dial_names);
