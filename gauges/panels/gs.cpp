// GS: the glareshield panel, 832 by 185 (bitmap 8736): the flight-guidance
// mode buttons and lamps, the display controller, the two NAV radio readouts
// and the ALTITUDE SET window with its alerter. Most buttons send host key
// events by themselves; the module's logic is the decision height knob and its
// test button, the altitude preselect steps, the CLIMB profile button, the
// lamps and readouts, and the altitude alerter's voice. Every lamp and readout
// goes dark without avionics power.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/panels/panels.h"
#include "platform/platform.h"
#include "sound/voices.h"

// The altitude alerter, as at power-on.
constinit double alt_alert_within = 0.0;
constinit int32_t alt_alert_armed = 0;

namespace {

// Host variables of the gauge, in the order they are registered and refreshed.
constinit HostSlots<tok_selected_altitude_ft, tok_indicated_altitude_ft, tok_altitude_hold_engaged,
                    tok_keep_on_state>
    gs_vars;

// A lamp: a one-frame icon of bitmap 8752 (14 by 11), image flags 0x7, failure
// list (20, 3). `row` is the element's place in the chain, the root 0 (the
// table's row number less one).
extern Element* const gs_next[14][2];
constexpr Element lamp_head(Point at, int row) {
  return head(icon, 8752, at, &gauge_gs, 0x7, fail_20_3, children_of(gs_next, row));
}
// A digit drum of the ALTITUDE SET window, its window at the next bitmap id.
constexpr Element drum_head(int32_t bitmap, Point at, int row) {
  return head(moving_image, bitmap, at, &gauge_gs, 0x4003, nullptr, children_of(gs_next, row));
}
constexpr Element readout_head(Point at, int row) {
  return head(string, -1, at, &gauge_gs, 0x7, fail_20_3, children_of(gs_next, row));
}
constexpr TextStyle radio_readout = {90, 30, 0x3e7cff, 0x2e2e2e, 0x00ffff, "Quartz", 6};

// Element tree: a chain, rows 1 to 15 in drawing order.
constinit StaticImageElement gs_panel =  // 1
    make_static(8736, {0, 0}, &gauge_gs, 0x1, nullptr, children_of(gs_next, 0));
constinit IconElement gs_hdg_lamp =  // 2
    make_icon(lamp_head({41, 15}, 1), var(tok_heading_mode_engaged), 1, gs_mode_lamp_cb);
constinit IconElement gs_nav_lamp =  // 3
    make_icon(lamp_head({146, 15}, 2), var(tok_nav_mode_engaged), 1, gs_mode_lamp_cb);
constinit IconElement gs_appr_lamp =  // 4
    make_icon(lamp_head({248, 15}, 3), var(tok_approach_mode_engaged), 1, gs_mode_lamp_cb);
constinit IconElement gs_alt_lamp =  // 5
    make_icon(lamp_head({248, 48}, 4), var(tok_altitude_hold_engaged), 1, gs_mode_lamp_cb);
constinit IconElement gs_vs_lamp =  // 6: its variable is not read
    make_icon(lamp_head({41, 48}, 5), var(tok_altitude_hold_engaged), 1, gs_vs_lamp_cb);
constinit StaticImageElement gs_alt_set_window =  // 7
    make_static(8768, {455, 9}, &gauge_gs, 0x4003, nullptr, children_of(gs_next, 6));
constinit MovingImageElement gs_alt_100_drum =  // 8
    make_moving(drum_head(8784, {573, 43}, 7), no_var, 0, 0, no_var, 0, 10, nullptr,
                gs_alt_sel_100_cb);
constinit MovingImageElement gs_alt_1000_drum =  // 9
    make_moving(drum_head(8784, {553, 43}, 8), no_var, 0, 0, no_var, 0, 10, nullptr,
                gs_alt_sel_1000_cb);
constinit MovingImageElement gs_alt_10000_drum =  // 10
    make_moving(drum_head(8800, {533, 43}, 9), no_var, 0, 0, no_var, 0, 10, nullptr,
                gs_alt_sel_10000_cb);
constinit IconElement gs_alt_alert_lamp =  // 11
    make_icon(head(icon, 8816, {482, 42}, &gauge_gs, 0x7, fail_20_3, children_of(gs_next, 10)),
              var(tok_indicated_altitude_ft), 1, gs_alt_alert_cb);
constinit IconElement gs_nav_s_display =  // 12
    make_icon(head(icon, 8832, {466, 140}, &gauge_gs, 0x7, fail_20_3, children_of(gs_next, 11)),
              no_var, 1, gs_nav_xfr_lamp_cb);
constinit StringElement gs_left_nav_readout =  // 13
    make_string(readout_head({320, 63}, 12), var(tok_left_nav_mhz_bcd), no_var, no_var,
                radio_readout, gs_frequency_cb);
constinit StringElement gs_right_nav_readout =  // 14
    make_string(readout_head({690, 63}, 13), var(tok_right_nav_mhz_bcd), no_var, no_var,
                radio_readout, gs_frequency_cb);
constinit IconElement gs_climb_lamp =  // 15
    make_icon(lamp_head({146, 48}, 14), no_var, 1, gs_climb_lamp_cb);

// gs_next[n] is the child list of row n + 1: row n + 2.
Element* const gs_next[14][2] = {
    {&gs_hdg_lamp.head},          {&gs_nav_lamp.head},          {&gs_appr_lamp.head},
    {&gs_alt_lamp.head},          {&gs_vs_lamp.head},           {&gs_alt_set_window.head},
    {&gs_alt_100_drum.head},      {&gs_alt_1000_drum.head},     {&gs_alt_10000_drum.head},
    {&gs_alt_alert_lamp.head},    {&gs_nav_s_display.head},     {&gs_left_nav_readout.head},
    {&gs_right_nav_readout.head}, {&gs_climb_lamp.head},
};

Element* const gs_elements[] = {&gs_panel.head, nullptr};

constinit MouseRect gs_rects[] = {
    rect_parent(),
    button(28, 10, 40, 29, key_heading_mode),               // HDG
    button(132, 10, 40, 29, key_nav_mode),                  // NAV
    button(237, 10, 40, 29, key_approach_mode),             // APPR
    button(237, 45, 40, 29, key_altitude_hold),             // ALT
    button(89, 146, 36, 38, key_flight_director),           // FD
    step(526, 47, 48, 23, dec, key_selected_altitude_dec),  // altitude window, left half
    step(575, 47, 48, 23, inc, key_selected_altitude_inc),  // altitude window, right half
    step(596, 75, 17, 23, dec, gs_alt_sel_dec_click),       // altitude knob, left
    step(614, 75, 17, 23, inc, gs_alt_sel_inc_click),       // altitude knob, right
    step(316, 64, 25, 40, dec, key_left_nav_mhz_dec),       // left radio readout, quarters
    step(341, 64, 25, 40, inc, key_left_nav_mhz_inc),
    step(367, 64, 25, 40, dec, key_left_nav_fraction_dec),
    step(392, 64, 25, 40, inc, key_left_nav_fraction_inc),
    step(686, 64, 25, 40, dec, key_right_nav_mhz_dec),      // right radio readout, quarters
    step(712, 64, 25, 40, inc, key_right_nav_mhz_inc),
    step(738, 64, 25, 40, dec, key_right_nav_fraction_dec),
    step(764, 64, 25, 40, inc, key_right_nav_fraction_inc),
    step(22, 91, 22, 50, dec, gs_dh_dec_click),             // DH knob, left
    step(45, 91, 22, 50, inc, gs_dh_inc_click),             // DH knob, right
    button(26, 148, 34, 35, gs_ra_test_click),              // RA TST
    step(237, 94, 23, 43, dec, key_nav1_course_dec),        // SELECT knob, left
    step(261, 94, 23, 43, inc, key_nav1_course_inc),        // SELECT knob, right
    button(130, 44, 44, 30, gs_climb_click),                // CLIMB
    rect_end_parent(),
    rect_end(),
};

constexpr const char* gs_element_names[] = {
    "panel",          "hdg_lamp",        "nav_lamp",        "appr_lamp",
    "alt_lamp",       "vs_lamp",         "alt_set_window",  "alt_100_drum",
    "alt_1000_drum",  "alt_10000_drum",  "alt_alert_lamp",  "nav_s_display",
    "left_nav",       "right_nav",       "climb_lamp",
};
constexpr const char* gs_rect_names[] = {
    "hdg",          "nav",          "appr",          "alt",           "fd",
    "alt_win_dec",  "alt_win_inc",  "alt_knob_dec",  "alt_knob_inc",  "left_nav_1",
    "left_nav_2",   "left_nav_3",   "left_nav_4",    "right_nav_1",   "right_nav_2",
    "right_nav_3",  "right_nav_4",  "dh_dec",        "dh_inc",        "ra_test",
    "select_dec",   "select_inc",   "climb",
};

double selected_alt_ft() { return gs_vars.value<tok_selected_altitude_ft>(); }
double indicated_alt_ft() { return gs_vars.value<tok_indicated_altitude_ft>(); }
bool altitude_hold_on() { return gs_vars.is_set<tok_altitude_hold_engaged>(); }

// A drum's digit: the selected altitude scaled to that digit's place,
// truncated toward zero, modulo 10.
double drum_digit(double scale) { return trunc_to_i32(selected_alt_ft() * scale) % 10; }

}  // namespace

constinit GaugeHeader gauge_gs = gauge_header("GS", gs_elements, 831, gs_rects, gs_callback);
constinit GaugeNames gauge_gs_names = gauge_names(gauge_gs, gs_element_names, gs_rect_names);

// Element callbacks.

double KV_CALL gs_mode_lamp_cb(Element* e) {
  return lit(as<IconElement>(e).var.current != 0.0 && has_avionics_power());
}
double KV_CALL gs_vs_lamp_cb(Element*) { return lit(has_avionics_power() && vs_mode_active == 1); }
double KV_CALL gs_climb_lamp_cb(Element*) { return lit(has_avionics_power() && climb_mode != 0); }
double KV_CALL gs_nav_xfr_lamp_cb(Element*) { return lit(has_avionics_power()); }

double KV_CALL gs_alt_sel_10000_cb(Element*) { return drum_digit(0.0001); }
double KV_CALL gs_alt_sel_1000_cb(Element*) { return drum_digit(0.001); }
double KV_CALL gs_alt_sel_100_cb(Element*) { return drum_digit(0.01); }

// The altitude alerter, run whenever the host asks the alert lamp for its
// frame. The voice is armed as the altitude enters the outer 10 ft of the
// 700 ft band around the selected altitude, from either side, and sounds once
// while inside the band with avionics power; the lamp shows the 50 to 700 ft
// band.
double KV_CALL gs_alt_alert_cb(Element* e) {
  const double a = as<IconElement>(e).var.current;
  const double s = selected_alt_ft();
  const bool hold = altitude_hold_on();
  auto between = [a](double lo, double hi) { return a > lo && a < hi; };
  alt_alert_within =
      (hold && (between(s - 700, s - 50) || between(s + 50, s + 700))) ? 1.0 : 0.0;
  if (hold && (between(s - 700, s - 690) || between(s + 690, s + 700))) alt_alert_armed = 1;
  if (alt_alert_within != 0.0 && has_avionics_power() && alt_alert_armed == 1) {
    alt_alert_armed = 0;
    voice_play(voice_alt, 100, 0);
  }
  return lit(alt_alert_within == 1.0 && has_avionics_power());
}

// The altitude knob steps the host's selected altitude by 1000 ft: down only
// from above 1000 ft, up only from 45000 ft or less.
int32_t KV_CALL gs_alt_sel_dec_click(const Point*, uint32_t) {
  const double s = selected_alt_ft();
  if (s > 1000) send_key_event(key_selected_altitude_set_ft, trunc_to_i32(s - 1000));
  return 1;
}
int32_t KV_CALL gs_alt_sel_inc_click(const Point*, uint32_t) {
  const double s = selected_alt_ft();
  if (s <= 45000) send_key_event(key_selected_altitude_set_ft, trunc_to_i32(s + 1000));
  return 1;
}

// Decision height in steps of 5 ft, kept within 0 to 1000.
int32_t KV_CALL gs_dh_dec_click(const Point*, uint32_t) {
  if (decision_height >= 5) decision_height -= 5;
  return 1;
}
int32_t KV_CALL gs_dh_inc_click(const Point*, uint32_t) {
  if (decision_height <= 995) decision_height += 5;
  return 1;
}

// Starts the decision-height alert as a real one would; pressed again while it
// runs, it keeps the first time stamp.
int32_t KV_CALL gs_ra_test_click(const Point*, uint32_t) {
  if (dh_alert == 0) {
    dh_alert = 1;
    dh_alert_start_ms = platform_clock_ms();
  }
  return 1;
}

// Cycles the CLIMB profile 0, 1, 2, 3, 0; with the selected altitude not above
// the present altitude there is nothing to climb to and the profile is cleared.
int32_t KV_CALL gs_climb_click(const Point*, uint32_t) {
  if (!(selected_alt_ft() > indicated_alt_ft()))
    climb_mode = 0;
  else
    climb_mode = climb_mode >= 3 ? 0 : climb_mode + 1;
  return 1;
}

// The frequency is 100 + 10 d3 + d2 + d1/10 + d0/100 MHz from the four packed
// decimal digits d3..d0 (bits 15..0), the leading 1 implied.
double KV_CALL gs_frequency_cb(Element* e) {
  const uint32_t bcd = var_u32(as<StringElement>(e).vars[0]);
  const double d3 = (bcd >> 12) & 0xF, d2 = (bcd >> 8) & 0xF, d1 = (bcd >> 4) & 0xF, d0 = bcd & 0xF;
  const double mhz = 100 + 10 * d3 + d2 + d1 * 0.1 + d0 * 0.01;
  if (!has_avionics_power()) {
    write_text(e, "%s", "      ");
    return 999;
  }
  write_text(e, "%.2f", mhz);
  return mhz;
}

// Pre-update step.

namespace {

void gs_update_keep_on() {
  if (!gs_vars.is_set<tok_keep_on_state>()) send_key_event(key_keep_on, 1);
}

}  // namespace

void KV_CALL gs_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (gauge_variables(gs_vars, service)) gs_update_keep_on();
}
