// RPM2: the engine 2 RPM dial, 104 by 104 (bitmap 10320, shared with
// RPM1). Its needle keeps engine2_rpm_low, which the RPM1 engine logic reads.
#include "frame/cockpit_state.h"
#include "gauges/engines/engine_dials.h"

namespace {

extern Element* const rpm2_next[1][2];

// depth 0: engine RPM dial, percent 0 to 110
constinit StaticImageElement rpm2_dial = dial_face(10320, &gauge_rpm2, children_of(rpm2_next, 0));
// depth 1: needle
constinit NeedleElement rpm2_needle =
    dial_needle(dial_needle_bitmap, dial_needle_pivot, &gauge_rpm2, tok_engine2_rpm_pct,
                rpm_table, rpm2_needle_cb);

Element* const rpm2_next[1][2] = {{&rpm2_needle.head, nullptr}};
Element* const rpm2_elements[] = {&rpm2_dial.head, nullptr};

constinit DialRects rpm2_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_rpm2 =
    gauge_header("RPM2", rpm2_elements, engine_dial_size_mm, rpm2_rects.data(), nullptr);
constinit GaugeNames gauge_rpm2_names = gauge_names(gauge_rpm2, one_needle_dial_names);

double KV_CALL rpm2_needle_cb(Element* e) {
  return rpm_needle_value(as<NeedleElement>(e).var.current, engine2_rpm_low);
}
