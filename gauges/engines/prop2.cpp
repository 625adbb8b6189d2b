// PROP2: the engine 2 propeller RPM dial, 104 by 104 (bitmap 10336, shared with
// PROP1), one needle on tok_engine2_prop_rpm_raw. No gauge callback.
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const prop2_next[1][2];

// depth 0: propeller RPM dial, 0 to 15 hundreds
constinit StaticImageElement prop2_dial =
    dial_face(10336, &gauge_prop2, children_of(prop2_next, 0));
// depth 1: needle
constinit NeedleElement prop2_needle =
    dial_needle(dial_needle_bitmap, dial_needle_pivot, &gauge_prop2, tok_engine2_prop_rpm_raw,
                prop_table, prop_needle_cb);

Element* const prop2_next[1][2] = {{&prop2_needle.head, nullptr}};
Element* const prop2_elements[] = {&prop2_dial.head, nullptr};

constinit DialRects prop2_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_prop2 =
    gauge_header("PROP2", prop2_elements, engine_dial_size_mm, prop2_rects.data(), nullptr);
constinit GaugeNames gauge_prop2_names = gauge_names(gauge_prop2, one_needle_dial_names);
