// NAV: the course indicator, 194 by 194 (bitmap 9472): a course card turned by
// the selected course, the lateral deviation bar, a glide-slope bar parked out
// of view without a glide slope, a TO/FROM arrow, an OFF flag, and the OBS
// knob whose two halves the host steps itself. The gauge callback keeps the
// glide-slope signal slot; no logic. Card and arrow have no table: they turn
// by their value read as degrees.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/instruments/instruments.h"

namespace {

constinit HostSlots<tok_glideslope_received> nav_vars;

constexpr uint32_t flags_static = 0x4001;
constexpr uint32_t flags_child = 0x4003;
constexpr uint32_t card_turn_deg = 6;
constexpr uint32_t arrow_turn_deg = 0;  // no limit: the arrow jumps between its two places
constexpr double deviation_px_per_unit = 0.385826;
constexpr double gs_px_per_unit = 0.3461;
constexpr double gs_parked = -121.0;  // about -41.9 px: above the dot scale
constexpr int32_t to_from_from = 2;
constexpr double arrow_from_deg = 90.0, arrow_to_deg = 270.0;

// Unless a row says otherwise, the failure list (20, 1), (21, 1), (14, 1).
extern Element* const nav_next[6][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth, uint32_t flags,
                      const FailureRecord* failures = fail_20_1_21_1_14_1, Point offset = {0, 0}) {
  return head(kind, bitmap, at, &gauge_nav, flags, failures, children_of(nav_next, depth), offset);
}

// depth 0: grey bezel around a black face, OBS knob
constinit StaticImageElement nav_face = {row(static_image, 9472, {0, 0}, 0, flags_static)};
// depth 1: deviation dot scales, lubber triangle, TO and FR legends; no failure record
constinit StaticImageElement nav_scales = {
    row(static_image, 9504, {0, 0}, 1, flags_static, nullptr)};
// depth 2: white TO/FROM arrowhead
constinit NeedleElement nav_arrow =
    make_needle(row(needle, 9552, {135, 83}, 2, flags_child, fail_20_1_21_1_14_1, {-15, 12}),
                var(tok_nav1_to_from), nullptr, 0, arrow_turn_deg, nav_to_from_cb);
// depth 3: vertical course deviation bar
constinit SliderElement nav_deviation_bar =
    make_slider(row(slider, 9520, {100, 28}, 3, flags_child), var(tok_nav1_deviation_raw),
                deviation_px_per_unit, no_var, 0.0, slider_x_cb, nullptr);
// depth 4: horizontal glide-slope bar
constinit SliderElement nav_gs_bar =
    make_slider(row(slider, 9536, {37, 80}, 4, flags_child), no_var, 0.0,
                var(tok_glideslope_deviation_raw), gs_px_per_unit, nullptr, nav_gs_bar_cb);
// depth 5: course card marked N, 3, 6, E ... 33; no failure record
constinit NeedleElement nav_card =
    make_needle(row(needle, 9488, {101, 92}, 5, flags_child, nullptr, {79, 79}),
                var(tok_nav1_course_deg), nullptr, 0, card_turn_deg, nav_course_card_cb);
// depth 6: red OFF flag, no failure record
constinit IconElement nav_off_flag =
    make_icon(row(icon, 9568, {130, 124}, 6, flags_child, nullptr), no_var, 1, off_flag_cb);

Element* const nav_next[6][2] = {
    {&nav_scales.head}, {&nav_arrow.head}, {&nav_deviation_bar.head},
    {&nav_gs_bar.head}, {&nav_card.head},  {&nav_off_flag.head},
};

Element* const nav_elements[] = {&nav_face.head, nullptr};

constinit MouseRect nav_rects[] = {
    rect_parent(),
    step(3, 154, 17, 37, dec, key_nav1_course_dec),   // OBS knob, left half
    step(21, 154, 17, 37, inc, key_nav1_course_inc),  // OBS knob, right half
    rect_end_parent(),
    rect_end(),
};

constexpr const char* nav_element_names[] = {"face",   "scales", "to_from", "deviation_bar",
                                             "gs_bar", "card",   "off_flag"};
constexpr const char* nav_rect_names[] = {"obs_dec", "obs_inc"};

}  // namespace

constinit GaugeHeader gauge_nav = gauge_header("NAV", nav_elements, 193, nav_rects, nav_callback);
constinit GaugeNames gauge_nav_names = gauge_names(gauge_nav, nav_element_names, nav_rect_names);

// Element callbacks.

// 359 - course, folded below 360: a course of -1 gives 0.
double KV_CALL nav_course_card_cb(Element* e) {
  const double card = 359.0 - as<NeedleElement>(e).var.current;
  return card >= 360.0 ? card - 360.0 : card;
}

// The low 32 bits as an integer: 2 (FROM) points at FR, anything else at TO.
double KV_CALL nav_to_from_cb(Element* e) {
  const auto state = static_cast<int32_t>(as<NeedleElement>(e).var.current_u32);
  return state == to_from_from ? arrow_from_deg : arrow_to_deg;
}

double KV_CALL nav_gs_bar_cb(Element* e) {
  if (!nav_vars.is_set<tok_glideslope_received>()) return gs_parked;
  return as<SliderElement>(e).y_var.current;
}

// Gauge callback: the glide-slope signal slot; no logic.

void KV_CALL nav_callback(GaugeHeader*, int32_t service, uint32_t) {
  gauge_variables(nav_vars, service);
}
