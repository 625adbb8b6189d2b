// TRQ1: the engine 1 torque dial, 104 by 104 (bitmap 10272, shared with
// TRQ2), one needle on tok_engine1_torque_raw. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const trq1_next[1][2];

// depth 0: torque dial, percent 0 to 120, red at 120
constinit StaticImageElement trq1_dial = dial_face(10272, &gauge_trq1, children_of(trq1_next, 0));
// depth 1: needle
constinit NeedleElement trq1_needle =
    dial_needle(dial_needle_bitmap, dial_needle_pivot, &gauge_trq1, tok_engine1_torque_raw,
                trq_table, trq_needle_cb);

Element* const trq1_next[1][2] = {{&trq1_needle.head, nullptr}};
Element* const trq1_elements[] = {&trq1_dial.head, nullptr};

constinit DialRects trq1_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_trq1 =
    gauge_header("TRQ1", trq1_elements, engine_dial_size_mm, trq1_rects.data(), nullptr);
constinit GaugeNames gauge_trq1_names = gauge_names(gauge_trq1, one_needle_dial_names);
