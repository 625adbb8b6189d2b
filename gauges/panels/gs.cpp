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
#include "gauges/panels/panels.h"
#include "platform/platform.h"
#include "sound/voices.h"

// The altitude alerter, as at power-on.
constinit double alt_alert_within = 0.0;
constinit int32_t alt_alert_armed = 0;

namespace {

// Host variables of the gauge, in the order they are registered and refreshed.
constinit HostVariable gs_vars[] = {
    var(0x6d),  // selected altitude, feet (S)
    var(0x4a),  // indicated altitude, feet
    var(0x6c),  // altitude hold (H)
    var(0x0d),  // the state kept on through key event 0x10218
};
double selected_alt_ft() { return gs_vars[0].current; }
double indicated_alt_ft() { return gs_vars[1].current; }
bool altitude_hold_on() { return gs_vars[2].current != 0.0; }

constexpr uint32_t key_keep_on = 0x10218;
constexpr uint32_t key_set_selected_alt = 0x1024C;

double KV_CALL gs_mode_lamp_cb(Element*);
double KV_CALL gs_vs_lamp_cb(Element*);
double KV_CALL gs_alt_sel_100_cb(Element*);
double KV_CALL gs_alt_sel_1000_cb(Element*);
double KV_CALL gs_alt_sel_10000_cb(Element*);
double KV_CALL gs_alt_alert_cb(Element*);
double KV_CALL gs_nav_xfr_lamp_cb(Element*);
double KV_CALL gs_climb_lamp_cb(Element*);

int32_t KV_CALL gs_alt_sel_dec_click(const Point*, uint32_t);
int32_t KV_CALL gs_alt_sel_inc_click(const Point*, uint32_t);
int32_t KV_CALL gs_dh_dec_click(const Point*, uint32_t);
int32_t KV_CALL gs_dh_inc_click(const Point*, uint32_t);
int32_t KV_CALL gs_ra_test_click(const Point*, uint32_t);
int32_t KV_CALL gs_climb_click(const Point*, uint32_t);

template <auto& next>
constexpr Element* const only_child[] = {&next.head, nullptr};

// A lamp: a one-frame icon of bitmap 8752 (14 by 11), image flags 0x7, failure
// list (20, 3).
constexpr Element lamp_head(Point at, Element* const* children) {
  return head(icon, 8752, at, &gauge_gs, 0x7, fail_20_3, children);
}
// A digit drum of the ALTITUDE SET window, its window at the next bitmap id.
constexpr Element drum_head(int32_t bitmap, Point at, Element* const* children) {
  return head(moving_image, bitmap, at, &gauge_gs, 0x4003, nullptr, children);
}
constexpr Element readout_head(Point at, Element* const* children) {
  return head(string, -1, at, &gauge_gs, 0x7, fail_20_3, children);
}
constexpr TextStyle radio_readout = {90, 30, 0x3e7cff, 0x2e2e2e, 0x00ffff, "Quartz", 6};

extern StaticImageElement gs_panel, gs_alt_set_window;
extern IconElement gs_hdg_lamp, gs_nav_lamp, gs_appr_lamp, gs_alt_lamp, gs_vs_lamp,
    gs_alt_alert_lamp, gs_nav_s_display, gs_climb_lamp;
extern MovingImageElement gs_alt_100_drum, gs_alt_1000_drum, gs_alt_10000_drum;
extern StringElement gs_left_nav_readout, gs_right_nav_readout;

// Element tree: a chain, rows 1 to 15 in drawing order.
constinit StaticImageElement gs_panel =  // 1
    make_static(8736, {0, 0}, &gauge_gs, 0x1, nullptr, only_child<gs_hdg_lamp>);
constinit IconElement gs_hdg_lamp =  // 2
    make_icon(lamp_head({41, 15}, only_child<gs_nav_lamp>), var(0x6a), 1, gs_mode_lamp_cb);
constinit IconElement gs_nav_lamp =  // 3
    make_icon(lamp_head({146, 15}, only_child<gs_appr_lamp>), var(0x69), 1, gs_mode_lamp_cb);
constinit IconElement gs_appr_lamp =  // 4
    make_icon(lamp_head({248, 15}, only_child<gs_alt_lamp>), var(0x70), 1, gs_mode_lamp_cb);
constinit IconElement gs_alt_lamp =  // 5
    make_icon(lamp_head({248, 48}, only_child<gs_vs_lamp>), var(0x6c), 1, gs_mode_lamp_cb);
constinit IconElement gs_vs_lamp =  // 6: its variable is not read
    make_icon(lamp_head({41, 48}, only_child<gs_alt_set_window>), var(0x6c), 1, gs_vs_lamp_cb);
constinit StaticImageElement gs_alt_set_window =  // 7
    make_static(8768, {455, 9}, &gauge_gs, 0x4003, nullptr, only_child<gs_alt_100_drum>);
constinit MovingImageElement gs_alt_100_drum =  // 8
    make_moving(drum_head(8784, {573, 43}, only_child<gs_alt_1000_drum>), no_var, 0, 0, no_var,
                0, 10, nullptr, gs_alt_sel_100_cb);
constinit MovingImageElement gs_alt_1000_drum =  // 9
    make_moving(drum_head(8784, {553, 43}, only_child<gs_alt_10000_drum>), no_var, 0, 0, no_var,
                0, 10, nullptr, gs_alt_sel_1000_cb);
constinit MovingImageElement gs_alt_10000_drum =  // 10
    make_moving(drum_head(8800, {533, 43}, only_child<gs_alt_alert_lamp>), no_var, 0, 0, no_var,
                0, 10, nullptr, gs_alt_sel_10000_cb);
constinit IconElement gs_alt_alert_lamp =  // 11
    make_icon(head(icon, 8816, {482, 42}, &gauge_gs, 0x7, fail_20_3, only_child<gs_nav_s_display>),
              var(0x4a), 1, gs_alt_alert_cb);
constinit IconElement gs_nav_s_display =  // 12
    make_icon(head(icon, 8832, {466, 140}, &gauge_gs, 0x7, fail_20_3,
                   only_child<gs_left_nav_readout>),
              no_var, 1, gs_nav_xfr_lamp_cb);
constinit StringElement gs_left_nav_readout =  // 13
    make_string(readout_head({320, 63}, only_child<gs_right_nav_readout>), var(0x18), no_var,
                no_var, radio_readout, gs_frequency_cb);
constinit StringElement gs_right_nav_readout =  // 14
    make_string(readout_head({690, 63}, only_child<gs_climb_lamp>), var(0x1b), no_var, no_var,
                radio_readout, gs_frequency_cb);
constinit IconElement gs_climb_lamp =  // 15
    make_icon(lamp_head({146, 48}, nullptr), no_var, 1, gs_climb_lamp_cb);

Element* const gs_elements[] = {&gs_panel.head, nullptr};

// Buttons: cursor 5, mouse flags 0x20000000. Stepping controls: cursor 1 on
// the increasing side and 2 on the decreasing side, mouse flags 0x20200000.
constexpr MouseRect key_button(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t key) {
  return rect_key(x, y, w, h, cursor_hand, mouse_button, key);
}
constexpr MouseRect key_step(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor,
                             uint32_t key) {
  return rect_key(x, y, w, h, cursor, mouse_stepper, key);
}
constexpr MouseRect fn_button(int32_t x, int32_t y, int32_t w, int32_t h, MouseFunction fn) {
  return rect_click(x, y, w, h, cursor_hand, mouse_button, fn);
}
constexpr MouseRect fn_step(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor,
                            MouseFunction fn) {
  return rect_click(x, y, w, h, cursor, mouse_stepper, fn);
}
constexpr int32_t inc = cursor_increase;
constexpr int32_t dec = cursor_decrease;

constinit MouseRect gs_rects[] = {
    rect_parent(),
    key_button(28, 10, 40, 29, 0x10106),                  // HDG
    key_button(132, 10, 40, 29, 0x100c1),                 // NAV
    key_button(237, 10, 40, 29, 0x100bc),                 // APPR
    key_button(237, 45, 40, 29, 0x10107),                 // ALT
    key_button(89, 146, 36, 38, 0x102f0),                 // FD
    key_step(526, 47, 48, 23, dec, 0x10165),              // altitude window, left half
    key_step(575, 47, 48, 23, inc, 0x10164),              // altitude window, right half
    fn_step(596, 75, 17, 23, dec, gs_alt_sel_dec_click),  // altitude knob, left
    fn_step(614, 75, 17, 23, inc, gs_alt_sel_inc_click),  // altitude knob, right
    key_step(316, 64, 25, 40, dec, 0x10068),              // left radio readout, quarters
    key_step(341, 64, 25, 40, inc, 0x10069),
    key_step(367, 64, 25, 40, dec, 0x1006a),
    key_step(392, 64, 25, 40, inc, 0x1006b),
    key_step(686, 64, 25, 40, dec, 0x1006c),              // right radio readout, quarters
    key_step(712, 64, 25, 40, inc, 0x1006d),
    key_step(738, 64, 25, 40, dec, 0x1006e),
    key_step(764, 64, 25, 40, inc, 0x1006f),
    fn_step(22, 91, 22, 50, dec, gs_dh_dec_click),        // DH knob, left
    fn_step(45, 91, 22, 50, inc, gs_dh_inc_click),        // DH knob, right
    fn_button(26, 148, 34, 35, gs_ra_test_click),         // RA TST
    key_step(237, 94, 23, 43, dec, 0x1007e),              // SELECT knob, left
    key_step(261, 94, 23, 43, inc, 0x1007f),              // SELECT knob, right
    fn_button(130, 44, 44, 30, gs_climb_click),           // CLIMB
    rect_end_parent(),
    rect_end(),
};

constexpr double lit(bool on) { return on ? 0.0 : -1.0; }

double KV_CALL gs_mode_lamp_cb(Element* e) {
  return lit(as<IconElement>(e).var.current != 0.0 && avionics_powered == 1);
}
double KV_CALL gs_vs_lamp_cb(Element*) { return lit(avionics_powered == 1 && vs_mode_active == 1); }
double KV_CALL gs_climb_lamp_cb(Element*) { return lit(avionics_powered == 1 && climb_mode != 0); }
double KV_CALL gs_nav_xfr_lamp_cb(Element*) { return lit(avionics_powered == 1); }

// A drum's digit: the selected altitude scaled to that digit's place,
// truncated toward zero, modulo 10.
double drum_digit(double scale) { return trunc_to_i32(selected_alt_ft() * scale) % 10; }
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
  if (alt_alert_within != 0.0 && avionics_powered == 1 && alt_alert_armed == 1) {
    alt_alert_armed = 0;
    voice_play(voice_alt, 100, 0);
  }
  return lit(alt_alert_within == 1.0 && avionics_powered == 1);
}

// The altitude knob steps the host's selected altitude by 1000 ft: down only
// from above 1000 ft, up only from 45000 ft or less.
int32_t KV_CALL gs_alt_sel_dec_click(const Point*, uint32_t) {
  const double s = selected_alt_ft();
  if (s > 1000) send_key_event(key_set_selected_alt, trunc_to_i32(s - 1000));
  return 1;
}
int32_t KV_CALL gs_alt_sel_inc_click(const Point*, uint32_t) {
  const double s = selected_alt_ft();
  if (s <= 45000) send_key_event(key_set_selected_alt, trunc_to_i32(s + 1000));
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

void gs_update_keep_on() {
  if (gs_vars[3].current == 0.0) send_key_event(key_keep_on, 1);
}

}  // namespace

constinit GaugeHeader gauge_gs = gauge_header("GS", gs_elements, 831, gs_rects, gs_callback);

void KV_CALL gs_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (gauge_variables(gs_vars, service)) gs_update_keep_on();
}

// The frequency is 100 + 10 d3 + d2 + d1/10 + d0/100 MHz from the four packed
// decimal digits d3..d0 (bits 15..0), the leading 1 implied.
double KV_CALL gs_frequency_cb(Element* e) {
  const uint32_t bcd = var_u32(as<StringElement>(e).vars[0]);
  const double d3 = (bcd >> 12) & 0xF, d2 = (bcd >> 8) & 0xF, d1 = (bcd >> 4) & 0xF, d0 = bcd & 0xF;
  const double mhz = 100 + 10 * d3 + d2 + d1 * 0.1 + d0 * 0.01;
  if (avionics_powered != 1) {
    write_text(e, "%s", "      ");
    return 999;
  }
  write_text(e, "%.2f", mhz);
  return mhz;
}
