// FQ2: the engine 2 fuel quantity dial, 104 by 104 (bitmap 10384, shared with
// FQ1), one needle on tok_engine2_fuel_quantity_raw. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const fq2_next[1][2];

// depth 0: fuel quantity dial, 0 to beyond 30 hundreds of pounds
constinit StaticImageElement fq2_dial = dial_face(10384, &gauge_fq2, children_of(fq2_next, 0));
// depth 1: needle
constinit NeedleElement fq2_needle =
    dial_needle(fq_needle_bitmap, fq_needle_pivot, &gauge_fq2, tok_engine2_fuel_quantity_raw,
                fq_table, fq_needle_cb);

Element* const fq2_next[1][2] = {{&fq2_needle.head, nullptr}};
Element* const fq2_elements[] = {&fq2_dial.head, nullptr};

constinit DialRects fq2_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_fq2 =
    gauge_header("FQ2", fq2_elements, engine_dial_size_mm, fq2_rects.data(), nullptr);
constinit GaugeNames gauge_fq2_names = gauge_names(gauge_fq2, one_needle_dial_names);
