// RMI: the radio magnetic indicator, 166 by 166 (bitmap 9024): a compass card
// turned by the heading, the double-bar and single-bar bearing pointers,
// parked at 90 degrees without avionics power, and an OFF flag. Its ADF/VOR
// knobs are drawn on the background and have no clickspots. No gauge
// callback. Card and pointers have no table: they turn by their value read as
// degrees.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/instruments/instruments.h"

namespace {

constexpr uint32_t flags_static = 0x4001;
constexpr uint32_t flags_child = 0x4003;
constexpr uint32_t largest_turn_deg = 6;
constexpr Point dial_centre = {84, 81};
constexpr double parked_deg = 90.0;

// Unless a row says otherwise, the failure list (20, 1), (21, 1), (12, 1).
extern Element* const rmi_next[5][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth, uint32_t flags,
                      const FailureRecord* failures = fail_20_1_21_1_12_1, Point offset = {0, 0}) {
  return head(kind, bitmap, at, &gauge_rmi, flags, failures, children_of(rmi_next, depth), offset);
}
constexpr NeedleElement untabled(Element h, HostVariable v, ElementCallback cb) {
  return make_needle(h, v, nullptr, 0, largest_turn_deg, cb);
}

// depth 0: black face, white ring, the two ADF/VOR knobs
constinit StaticImageElement rmi_face = {row(static_image, 9024, {0, 0}, 0, flags_static)};
// depth 1: compass card marked every 30 degrees
constinit NeedleElement rmi_card =
    untabled(row(needle, 9040, dial_centre, 1, flags_child, fail_20_1_21_1_12_1, {76, 76}),
             var(tok_heading_deg), rmi_card_cb);
// depth 2: index triangles every 45 degrees
constinit StaticImageElement rmi_index = {row(static_image, 9088, {0, 0}, 2, flags_static)};
// depth 3: double-bar pointer
constinit NeedleElement rmi_double_bar =
    untabled(row(needle, 9072, dial_centre, 3, flags_child, fail_20_1_21_1_15_1, {10, 56}),
             var(tok_double_bar_bearing_deg), rmi_pointer_cb);
// depth 4: single-bar pointer
constinit NeedleElement rmi_single_bar =
    untabled(row(needle, 9056, dial_centre, 4, flags_child, fail_20_1_21_1_5_1, {8, 56}),
             var(tok_single_bar_bearing_deg), rmi_pointer_cb);
// depth 5: red OFF flag, no failure record
constinit IconElement rmi_off_flag =
    make_icon(row(icon, 9104, {117, 36}, 5, flags_child, nullptr), no_var, 1, off_flag_cb);

Element* const rmi_next[5][2] = {
    {&rmi_card.head},       {&rmi_index.head},    {&rmi_double_bar.head},
    {&rmi_single_bar.head}, {&rmi_off_flag.head},
};

Element* const rmi_elements[] = {&rmi_face.head, nullptr};

constinit MouseRect rmi_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* rmi_element_names[] = {"face",       "card",       "index",
                                             "double_bar", "single_bar", "off_flag"};

}  // namespace

constinit GaugeHeader gauge_rmi = gauge_header("RMI", rmi_elements, 165, rmi_rects, nullptr);
constinit GaugeNames gauge_rmi_names = gauge_names(gauge_rmi, rmi_element_names);

// 359 - heading, unfolded: heading 0 stands the card at 359 degrees.
double KV_CALL rmi_card_cb(Element* e) { return 359.0 - as<NeedleElement>(e).var.current; }

double KV_CALL rmi_pointer_cb(Element* e) {
  return has_avionics_power() ? as<NeedleElement>(e).var.current : parked_deg;
}
