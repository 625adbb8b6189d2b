// PROP1: the engine 1 propeller RPM dial, 104 by 104 (bitmap 10336, shared with
// PROP2), one needle on tok_engine1_prop_rpm_raw. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const prop1_next[1][2];

// depth 0: propeller RPM dial, 0 to 15 hundreds
constinit StaticImageElement prop1_dial =
    dial_face(10336, &gauge_prop1, children_of(prop1_next, 0));
// depth 1: needle
constinit NeedleElement prop1_needle =
    dial_needle(dial_needle_bitmap, dial_needle_pivot, &gauge_prop1, tok_engine1_prop_rpm_raw,
                prop_table, prop_needle_cb);

Element* const prop1_next[1][2] = {{&prop1_needle.head, nullptr}};
Element* const prop1_elements[] = {&prop1_dial.head, nullptr};

constinit DialRects prop1_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_prop1 =
    gauge_header("PROP1", prop1_elements, engine_dial_size_mm, prop1_rects.data(), nullptr);
constinit GaugeNames gauge_prop1_names = gauge_names(gauge_prop1, one_needle_dial_names);
