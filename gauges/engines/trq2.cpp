// TRQ2: the engine 2 torque dial, 104 by 104 (bitmap 10272, shared with
// TRQ1), one needle on tok_engine2_torque_raw. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const trq2_next[1][2];

// depth 0: torque dial, percent 0 to 120, red at 120
constinit StaticImageElement trq2_dial = dial_face(10272, &gauge_trq2, children_of(trq2_next, 0));
// depth 1: needle
constinit NeedleElement trq2_needle =
    dial_needle(dial_needle_bitmap, dial_needle_pivot, &gauge_trq2, tok_engine2_torque_raw,
                trq_table, trq_needle_cb);

Element* const trq2_next[1][2] = {{&trq2_needle.head, nullptr}};
Element* const trq2_elements[] = {&trq2_dial.head, nullptr};

constinit DialRects trq2_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_trq2 =
    gauge_header("TRQ2", trq2_elements, engine_dial_size_mm, trq2_rects.data(), nullptr);
constinit GaugeNames gauge_trq2_names = gauge_names(gauge_trq2, one_needle_dial_names);
