// IND: the indication panel, 69 by 123 (bitmap 8192): caption cells of both
// engines in two columns, engine 1 left and engine 2 right, nine of them with
// a lamp. Every lamp needs the DC bus and follows its rule over the gear,
// flaps, airspeed, power levers and ignition; comparisons are strict as
// stated, in double. The gauge callback only refreshes its variables.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/alerting/alerting.h"

namespace {

constinit HostSlots<tok_left_gear_raw, tok_flap_position_raw, tok_indicated_airspeed_kt,
                    tok_engine1_power_lever_raw, tok_engine2_power_lever_raw,
                    tok_engine1_ignition_on, tok_engine2_ignition_on>
    ind_vars;

// Every row: failure list (20, 3); the lamps one frame, image flags 0x7. The
// left cells lie at x 1, the right ones at x 36.
extern Element* const ind_next[9][2];
constexpr IconElement lamp(int32_t bitmap, Point at, int depth, ElementCallback cb) {
  return make_icon(head(icon, bitmap, at, &gauge_ind, 0x7, fail_20_3, children_of(ind_next, depth)),
                   no_var, 1, cb);
}

// depth 0: the fourteen captions unlit
constinit StaticImageElement ind_panel =
    make_static(8192, {0, 0}, &gauge_ind, 0x1, fail_20_3, children_of(ind_next, 0));
// depth 1: FI STOP, blue
constinit IconElement ind_fi_stop = lamp(8208, {36, 1}, 1, ind_fi_stop_cb);
// depth 2: L APR, green
constinit IconElement ind_l_apr = lamp(8224, {1, 70}, 2, ind_l_apr_cb);
// depth 3: R APR, green
constinit IconElement ind_r_apr = lamp(8240, {36, 70}, 3, ind_r_apr_cb);
// depth 4: AUTOCOARSEN HIGH, green
constinit IconElement ind_autocoarsen_high = lamp(8256, {1, 87}, 4, ind_autocoarsen_high_cb);
// depth 5: AUTOCOARSEN LOW, green
constinit IconElement ind_autocoarsen_low = lamp(8272, {36, 87}, 5, ind_autocoarsen_low_cb);
// depth 6: L IGN, amber
constinit IconElement ind_l_ign = lamp(8288, {1, 105}, 6, ind_l_ign_cb);
// depth 7: R IGN, amber
constinit IconElement ind_r_ign = lamp(8304, {36, 105}, 7, ind_r_ign_cb);
// depth 8: L BETA, green
constinit IconElement ind_l_beta = lamp(8320, {1, 18}, 8, ind_l_beta_cb);
// depth 9: R BETA, green
constinit IconElement ind_r_beta = lamp(8336, {36, 18}, 9, ind_r_beta_cb);

Element* const ind_next[9][2] = {
    {&ind_fi_stop.head, nullptr},         {&ind_l_apr.head, nullptr},
    {&ind_r_apr.head, nullptr},           {&ind_autocoarsen_high.head, nullptr},
    {&ind_autocoarsen_low.head, nullptr}, {&ind_l_ign.head, nullptr},
    {&ind_r_ign.head, nullptr},           {&ind_l_beta.head, nullptr},
    {&ind_r_beta.head, nullptr},
};
Element* const ind_elements[] = {&ind_panel.head, nullptr};

constinit MouseRect ind_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* ind_element_names[] = {
    "panel",           "fi_stop", "l_apr", "r_apr",  "autocoarsen_high",
    "autocoarsen_low", "l_ign",   "r_ign", "l_beta", "r_beta",
};

double gear_raw() { return ind_vars.value<tok_left_gear_raw>(); }
double flap_raw() { return ind_vars.value<tok_flap_position_raw>(); }
double airspeed_kt() { return ind_vars.value<tok_indicated_airspeed_kt>(); }
double flap_deg() { return flap_raw() * 35 / 16384; }
double lever_pct(double raw) { return raw * 100 / 16384; }  // percent of lever travel

constexpr double apr_above_pct = 97;
constexpr double beta_below_raw = -10;

}  // namespace

constinit GaugeHeader gauge_ind = gauge_header("IND", ind_elements, 68, ind_rects, ind_callback);
constinit GaugeNames gauge_ind_names = gauge_names(gauge_ind, ind_element_names);

// Element callbacks: every lamp needs the DC bus.

double KV_CALL ind_fi_stop_cb(Element*) {
  return lit(has_dc_power() && (gear_raw() > 0 || flap_raw() > 0) && airspeed_kt() < 150);
}
// The two APR lamps differ in their airspeed floor: 8 kt and 10 kt.
double KV_CALL ind_l_apr_cb(Element*) {
  return lit(has_dc_power() &&
             lever_pct(ind_vars.value<tok_engine1_power_lever_raw>()) > apr_above_pct &&
             airspeed_kt() > 8);
}
double KV_CALL ind_r_apr_cb(Element*) {
  return lit(has_dc_power() &&
             lever_pct(ind_vars.value<tok_engine2_power_lever_raw>()) > apr_above_pct &&
             airspeed_kt() > 10);
}
double KV_CALL ind_autocoarsen_high_cb(Element*) {
  return lit(has_dc_power() && flap_deg() > 5 && flap_deg() < 16 && gear_raw() > 0);
}
double KV_CALL ind_autocoarsen_low_cb(Element*) {
  return lit(has_dc_power() && flap_deg() >= 16 && gear_raw() > 0);
}
double KV_CALL ind_l_ign_cb(Element*) {
  return lit(has_dc_power() && ind_vars.is_set<tok_engine1_ignition_on>());
}
double KV_CALL ind_r_ign_cb(Element*) {
  return lit(has_dc_power() && ind_vars.is_set<tok_engine2_ignition_on>());
}
double KV_CALL ind_l_beta_cb(Element*) {
  return lit(has_dc_power() && ind_vars.value<tok_engine1_power_lever_raw>() < beta_below_raw);
}
double KV_CALL ind_r_beta_cb(Element*) {
  return lit(has_dc_power() && ind_vars.value<tok_engine2_power_lever_raw>() < beta_below_raw);
}

void KV_CALL ind_callback(GaugeHeader*, int32_t service, uint32_t) {
  gauge_variables(ind_vars, service);
}
