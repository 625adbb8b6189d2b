// ASI: the airspeed dial, 190 by 190 (bitmap 9216), with the white speed bug,
// the yellow reference pointer that shows speed_ref_kt, and the OFF flag. No
// gauge callback: the needle callbacks keep the two pointers within their
// limits, which the clicks test only before stepping.
#include <algorithm>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/displays/displays.h"
#include "gauges/scales.h"

constinit double asi_bug_kt = 105.0;

namespace {

constexpr uint32_t flags_root = 0x4001;
constexpr uint32_t flags_child = 0x4003;
constexpr Point dial_centre = {95, 95};
constexpr uint32_t largest_turn_deg = 6;

// The speed scale of gauges/scales.h, shared by the three needles.
constinit auto asi_speed_table = needle_table(asi_speed_scale);

// asi_next[n] is the child list of depth n: the element at depth n + 1.
extern Element* const asi_next[4][2];

constexpr Element row(ElementKind kind, int32_t bitmap, Point position, int depth,
                      Point offset = {0, 0}) {
  return head(kind, bitmap, position, &gauge_asi, depth == 0 ? flags_root : flags_child,
              fail_20_2_6_1, children_of(asi_next, depth), offset);
}
constexpr NeedleElement needle_row(int32_t bitmap, int depth, Point pivot, HostVariable v,
                                   ElementCallback cb) {
  return make_needle(row(needle, bitmap, dial_centre, depth, pivot), v, asi_speed_table,
                     largest_turn_deg, cb);
}

// depth 0: dial marked KNOTS, 40 to 350
constinit StaticImageElement asi_dial = {row(static_image, 9216, {0, 0}, 0)};
// depth 1: airspeed needle
constinit NeedleElement asi_needle =
    needle_row(9232, 1, {14, 15}, var(tok_indicated_airspeed_kt), asi_needle_cb);
// depth 2: white speed bug on the rim
constinit NeedleElement asi_bug = needle_row(9248, 2, {-66, 6}, no_var, asi_bug_cb);
// depth 3: yellow reference pointer on the rim
constinit NeedleElement asi_ref = needle_row(9264, 3, {-58, 11}, no_var, asi_ref_cb);
// depth 4: red OFF flag
constinit IconElement asi_off_flag =
    make_icon(row(icon, 9280, {118, 64}, 4), no_var, 1, off_flag_cb, 0);

Element* const asi_next[4][2] = {
    {&asi_needle.head, nullptr},
    {&asi_bug.head, nullptr},
    {&asi_ref.head, nullptr},
    {&asi_off_flag.head, nullptr},
};

Element* const asi_elements[] = {&asi_dial.head, nullptr};

constinit MouseRect asi_rects[] = {
    rect_parent(43778),
    step(79, 175, 15, 13, dec, asi_bug_dec_click),  // bug knob, left
    step(95, 175, 15, 13, inc, asi_bug_inc_click),  // bug knob, right
    step(2, 146, 10, 34, dec, asi_ref_dec_click),   // reference knob, left
    step(13, 146, 10, 34, inc, asi_ref_inc_click),  // reference knob, right
    rect_end_parent(),
    rect_end(),
};

constexpr const char* asi_element_names[] = {"dial", "needle", "bug", "ref", "off_flag"};
constexpr const char* asi_rect_names[] = {"bug_dec", "bug_inc", "ref_dec", "ref_inc"};

constexpr double bug_min_kt = 40.0, bug_max_kt = 180.0;
constexpr double ref_min_kt = 110.0, ref_max_kt = 250.0;

// Stores the limit back into a pointer that a click stepped past it.
double keep_within(double& v, double lo, double hi) {
  if (v > hi) v = hi;
  if (v < lo) v = lo;
  return v;
}

}  // namespace

constinit GaugeHeader gauge_asi = gauge_header("ASI", asi_elements, 189, asi_rects, nullptr);
constinit GaugeNames gauge_asi_names = gauge_names(gauge_asi, asi_element_names, asi_rect_names);

double KV_CALL asi_needle_cb(Element* e) {
  return std::clamp(as<NeedleElement>(e).var.current, 0.0, 350.0);
}

double KV_CALL asi_bug_cb(Element*) { return keep_within(asi_bug_kt, bug_min_kt, bug_max_kt); }

double KV_CALL asi_ref_cb(Element*) { return keep_within(speed_ref_kt, ref_min_kt, ref_max_kt); }

// The clicks test the limit, then step: 41 - 2 gives 39 until the bug's needle
// callback stores 40 back.
int32_t KV_CALL asi_bug_dec_click(const Point*, uint32_t) {
  if (asi_bug_kt > bug_min_kt) asi_bug_kt -= 2.0;
  return 1;
}

int32_t KV_CALL asi_bug_inc_click(const Point*, uint32_t) {
  if (asi_bug_kt < bug_max_kt) asi_bug_kt += 2.0;
  return 1;
}

int32_t KV_CALL asi_ref_dec_click(const Point*, uint32_t) {
  if (speed_ref_kt > ref_min_kt) speed_ref_kt -= 1.0;
  return 1;
}

int32_t KV_CALL asi_ref_inc_click(const Point*, uint32_t) {
  if (speed_ref_kt < ref_max_kt) speed_ref_kt += 1.0;
  return 1;
}
