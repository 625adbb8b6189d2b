// VS: the vertical speed indicator, 179 by 179 (bitmap 9728), which also shows
// the traffic system's resolution advisories: during the traffic self-test
// (tcas_mode 2, tcas_test_phase 1 then 2) its ring of lamps shows the two test
// patterns and its needle the test values. An RA OFF flag shows while both
// generators are off line, the VSI/TCAS flags during the test and without
// avionics power. The gauge callback only keeps the two generator slots.
#include <algorithm>
#include <cmath>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/instruments/instruments.h"
#include "gauges/scales.h"

namespace {

constinit HostSlots<tok_engine1_generator_on, tok_engine2_generator_on> vs_vars;

constexpr uint32_t flags_root = 0x4001;
constexpr uint32_t flags_child = 0x4003;
constexpr uint32_t flags_ring = 0x7;
constexpr uint32_t largest_turn_deg = 6;
constexpr double fpm_per_unit = 0.76884375;  // host variable 0x41 to feet per minute
constexpr double needle_limit_fpm = 6000.0;
constexpr double lift_fpm = 2000.0;  // the test's first phase lifts the needle just above this

constinit auto vs_needle_table = needle_table(vs_needle_scale);

extern Element* const vs_next[4][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth, uint32_t flags,
                      const FailureRecord* failures, Point offset = {0, 0}) {
  return head(kind, bitmap, at, &gauge_vs, flags, failures, children_of(vs_next, depth), offset);
}

// depth 0: dial VERTICAL SPEED, 1000 FPM, with the VSI and TCAS windows
constinit StaticImageElement vs_dial = {
    row(static_image, 9728, {0, 0}, 0, flags_root, fail_20_2_19_1)};
// depth 1: RA ring, frame 0 all red, frame 1 red with the green climb band
constinit IconElement vs_ra_ring =
    make_icon(row(icon, 9744, {0, 0}, 1, flags_ring, nullptr), no_var, 2, vs_ra_ring_cb);
// depth 2: RA OFF flag
constinit IconElement vs_ra_off =
    make_icon(row(icon, 9760, {124, 84}, 2, flags_child, fail_20_2_19_1), no_var, 1, vs_ra_off_cb);
// depth 3: red VSI flag over red TCAS flag
constinit IconElement vs_flags =
    make_icon(row(icon, 9776, {124, 56}, 3, flags_child, nullptr), no_var, 1, vs_flags_cb);
// depth 4: needle
constinit NeedleElement vs_needle =
    make_needle(row(needle, 9792, {89, 89}, 4, flags_child, fail_20_2_19_1, {9, 10}),
                var(tok_vertical_speed_raw), vs_needle_table, largest_turn_deg, vs_needle_cb);

Element* const vs_next[4][2] = {
    {&vs_ra_ring.head},
    {&vs_ra_off.head},
    {&vs_flags.head},
    {&vs_needle.head},
};

Element* const vs_elements[] = {&vs_dial.head, nullptr};

constinit MouseRect vs_rects[] = {
    rect_parent(43894),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* vs_element_names[] = {"dial", "ra_ring", "ra_off", "flags", "needle"};

}  // namespace

constinit GaugeHeader gauge_vs = gauge_header("VS", vs_elements, 178, vs_rects, vs_callback);
constinit GaugeNames gauge_vs_names = gauge_names(gauge_vs, vs_element_names);

// The first test phase lifts V to V + ⌊2000 - V⌋ + 1, in (2000, 2001]. Below
// -2^31 (and at -inf) the sum would lose V's fraction, or give NaN, so the
// lift answers its top, 2001; a NaN vertical speed reads 0 while lifted.
// Outside the test a NaN is passed on, as every clamped needle passes it.
double vs_needle_fpm(double v_fpm, double test_phase) {
  if (test_phase == 2.0) return 0.0;
  if (test_phase == 1.0) {
    if (std::isnan(v_fpm)) return 0.0;
    if (v_fpm <= lift_fpm) {
      if (v_fpm < -2147483648.0) return lift_fpm + 1.0;
      v_fpm = v_fpm + std::floor(lift_fpm - v_fpm) + 1.0;
    }
  }
  return std::clamp(v_fpm, -needle_limit_fpm, needle_limit_fpm);
}

// Element callbacks.

double KV_CALL vs_needle_cb(Element* e) {
  return vs_needle_fpm(as<NeedleElement>(e).var.current * fpm_per_unit, tcas_test_phase);
}

double KV_CALL vs_ra_ring_cb(Element*) {
  if (tcas_test_phase == 1.0) return 0.0;
  if (tcas_test_phase == 2.0) return 1.0;
  return -1.0;
}

// Both generators off line, powered or not.
double KV_CALL vs_ra_off_cb(Element*) {
  return lit(!vs_vars.is_set<tok_engine1_generator_on>() &&
             !vs_vars.is_set<tok_engine2_generator_on>());
}

double KV_CALL vs_flags_cb(Element*) { return lit(tcas_mode == 2.0 || !has_avionics_power()); }

// Gauge callback: the two generator slots; no logic.

void KV_CALL vs_callback(GaugeHeader*, int32_t service, uint32_t) {
  gauge_variables(vs_vars, service);
}
