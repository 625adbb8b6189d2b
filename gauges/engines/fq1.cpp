// FQ1: the engine 1 fuel quantity dial, 104 by 104 (bitmap 10384, shared with
// FQ2), one needle on tok_engine1_fuel_quantity_raw. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const fq1_next[1][2];

// depth 0: fuel quantity dial, 0 to beyond 30 hundreds of pounds
constinit StaticImageElement fq1_dial = dial_face(10384, &gauge_fq1, children_of(fq1_next, 0));
// depth 1: needle
constinit NeedleElement fq1_needle =
    dial_needle(fq_needle_bitmap, fq_needle_pivot, &gauge_fq1, tok_engine1_fuel_quantity_raw,
                fq_table, fq_needle_cb);

Element* const fq1_next[1][2] = {{&fq1_needle.head, nullptr}};
Element* const fq1_elements[] = {&fq1_dial.head, nullptr};

constinit DialRects fq1_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_fq1 =
    gauge_header("FQ1", fq1_elements, engine_dial_size_mm, fq1_rects.data(), nullptr);
constinit GaugeNames gauge_fq1_names = gauge_names(gauge_fq1, one_needle_dial_names);
