// PFD: the primary flight display, 166 by 125 (bitmap 256). A single chain of
// 22 elements, each the only child of the one before; the gauge callback shows
// and hides them by depth and runs the guidance logic: radio altitude, the
// decision-height alert, the vertical-speed flags and the climb profiles.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/displays/displays.h"
#include "platform/platform.h"

constinit double dh_inhibit = 1.0;
constinit int32_t dh_blink_on = 0;
constinit int32_t pfd_vor_scale_shown = 0;

namespace {

constexpr uint32_t flags_root = 0x5;
constexpr uint32_t flags_child = 0x7;

// The readouts' look: white on an amber box (0x00BBGGRR).
constexpr TextStyle ra_style = {32, 10, 0xFAFAFA, 0x0078C8, 0x010000, "Courier New", 4};
constexpr TextStyle dh_style = {30, 10, 0xFAFAFA, 0x0078C8, 0x010000, "Courier New", 5};

// Bank pointer: dial point in gauge pixels for the bank in degrees.
constinit NonlinearityEntry pfd_bank_table[] = {
    {{39, 37}, -60.0, 0.0},
    {{83, 12}, 0.0, 0.0},
    {{126, 37}, 60.0, 0.0},
};

// pfd_next[n] is the child list of depth n: the element at depth n + 1.
extern Element* const pfd_next[21][2];

constexpr Element row(ElementKind kind, int32_t bitmap, Point position, int depth,
                      Point offset = {0, 0}) {
  return head(kind, bitmap, position, &gauge_pfd, depth == 0 ? flags_root : flags_child,
              fail_20_3, depth < 21 ? pfd_next[depth] : nullptr, offset);
}

// depth 0: black display background
constinit StaticImageElement pfd_background = {row(static_image, 256, {0, 0}, 0)};
// depth 1: attitude sphere with pitch ladder; window 513 holds the aircraft symbol
constinit SpriteElement pfd_sphere =
    make_sprite(row(sprite, 512, {0, 0}, 1, {77, 53}), no_var, 0.0, var(0x4e), 2.1, var(0x50),
                -1.0, nullptr, pfd_pitch_cb, nullptr);
// depth 2: sky and ground seen through the bank-scale band of window 769
constinit SpriteElement pfd_bank_band =
    make_sprite(row(sprite, 768, {0, 0}, 2, {77, 53}), no_var, 0.0, var(0x4e), 2.1, var(0x50),
                -1.0, nullptr, pfd_pitch_cb, nullptr);
// depth 3: flight director command bars
constinit SpriteElement pfd_fd_bars =
    make_sprite(row(sprite, 1024, {0, 0}, 3, {82, 56}), no_var, 0.0, var(0x319), 2.0, var(0x31a),
                -2.0, nullptr, pfd_fd_pitch_cb, pfd_fd_roll_cb);
// depth 4: autopilot annunciation, frames 1280-1281
constinit IconElement pfd_ap = make_icon(row(icon, 1280, {5, 20}, 4), var(0x67), 2, pfd_ap_cb, 3);
// depth 5: lateral mode, frames 1360-1362
constinit IconElement pfd_lateral =
    make_icon(row(icon, 1360, {5, 3}, 5), no_var, 3, pfd_lateral_mode_cb, 3);
// depth 6: vertical mode, frames 1536-1539
constinit IconElement pfd_vertical =
    make_icon(row(icon, 1536, {141, 3}, 6), no_var, 4, pfd_vertical_mode_cb, 3);
// depth 7: vertical speed target, frames 1792-1832
constinit IconElement pfd_vs_target =
    make_icon(row(icon, 1792, {119, 3}, 7), no_var, 41, pfd_vs_target_cb, 3);
// depth 8: white ALTS legend
constinit IconElement pfd_alts_armed =
    make_icon(row(icon, 2048, {135, 23}, 8), var(0x6c), 1, pfd_alts_armed_cb, 0);
// depth 9: radio altitude readout
constinit StringElement pfd_ra_readout = make_string(row(string, -1, {128, 102}, 9), no_var, no_var,
                                                     no_var, ra_style, pfd_ra_readout_cb);
// depth 10: bank pointer
constinit NeedleElement pfd_bank_pointer =
    make_needle(row(needle, 2064, {83, 64}, 10, {-41, 5}), var(0x4f), pfd_bank_table, 3, 6,
                pfd_bank_pointer_cb);
// depth 11: localizer deviation scale
constinit IconElement pfd_loc_scale =
    make_icon(row(icon, 2096, {47, 98}, 11), var(0x2e), 1, pfd_loc_scale_cb, 0);
// depth 12: localizer deviation pointer
constinit SliderElement pfd_loc_pointer = make_slider(row(slider, 2112, {74, 98}, 12), var(0x28),
                                                      0.2834, no_var, 0.0, slider_x_cb, nullptr);
// depth 13: glideslope scale
constinit IconElement pfd_gs_scale =
    make_icon(row(icon, 2128, {150, 34}, 13), var(0x2c), 1, gs_scale_cb, 0);
// depth 14: glideslope pointer
constinit SliderElement pfd_gs_pointer = make_slider(row(slider, 2144, {144, 55}, 14), no_var, 0.0,
                                                     var(0x29), 0.2125, nullptr, slider_y_cb);
// depth 15: decision height readout
constinit StringElement pfd_dh_readout = make_string(row(string, -1, {130, 112}, 15), no_var,
                                                     no_var, no_var, dh_style, pfd_dh_readout_cb);
// depth 16: VOR deviation scale
constinit IconElement pfd_vor_scale =
    make_icon(row(icon, 2160, {46, 108}, 16), var(0x2e), 1, pfd_vor_scale_cb, 0);
// depth 17: VOR deviation pointer
constinit SliderElement pfd_vor_pointer = make_slider(row(slider, 2176, {74, 102}, 17), var(0x28),
                                                      0.2834, no_var, 0.0, slider_x_cb, nullptr);
// depth 18: marker beacons, frames 2192-2194
constinit IconElement pfd_marker =
    make_icon(row(icon, 2192, {121, 81}, 18), var(0x162), 3, pfd_marker_cb, 3);
// depth 19: DH legend
constinit IconElement pfd_dh_legend = make_icon(row(icon, 2384, {33, 46}, 19), no_var, 1, pfd_dh_cb, 0);
// depth 20: altitude capture and climb mode, frames 2448-2451
constinit IconElement pfd_climb =
    make_icon(row(icon, 2448, {117, 3}, 20), no_var, 4, pfd_climb_mode_cb, 3);
// depth 21: fast/slow diamond
constinit SliderElement pfd_speed_diamond = make_slider(
    row(slider, 2400, {4, 58}, 21), no_var, 0.0, var(0x3d), -1.3, nullptr, pfd_speed_dev_cb);

Element* const pfd_next[21][2] = {
    {&pfd_sphere.head, nullptr},       {&pfd_bank_band.head, nullptr},
    {&pfd_fd_bars.head, nullptr},      {&pfd_ap.head, nullptr},
    {&pfd_lateral.head, nullptr},      {&pfd_vertical.head, nullptr},
    {&pfd_vs_target.head, nullptr},    {&pfd_alts_armed.head, nullptr},
    {&pfd_ra_readout.head, nullptr},   {&pfd_bank_pointer.head, nullptr},
    {&pfd_loc_scale.head, nullptr},    {&pfd_loc_pointer.head, nullptr},
    {&pfd_gs_scale.head, nullptr},     {&pfd_gs_pointer.head, nullptr},
    {&pfd_dh_readout.head, nullptr},   {&pfd_vor_scale.head, nullptr},
    {&pfd_vor_pointer.head, nullptr},  {&pfd_marker.head, nullptr},
    {&pfd_dh_legend.head, nullptr},    {&pfd_climb.head, nullptr},
    {&pfd_speed_diamond.head, nullptr},
};

Element* const pfd_elements[] = {&pfd_background.head, nullptr};

constinit MouseRect pfd_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

// Names by depth.
constexpr const char* pfd_element_names[] = {
    "background",   "sphere",      "bank_band",     "fd_bars",      "ap",
    "lateral_mode", "vertical_mode", "vs_target",   "alts_armed",   "ra_readout",
    "bank_pointer", "loc_scale",   "loc_pointer",   "gs_scale",     "gs_pointer",
    "dh_readout",   "vor_scale",   "vor_pointer",   "marker",       "dh_legend",
    "climb_mode",   "speed_diamond",
};

// The gauge's own host variables, registered and refreshed in this order.
enum PfdVar {
  v_bank,         // 0x50, degrees
  v_pitch,        // 0x4e, degrees
  v_fd_switch,    // 0x318, 1.0 when on
  v_hdg_mode,     // 0x6a
  v_appr_mode,    // 0x70
  v_nav_mode,     // 0x69
  v_alt_hold,     // 0x6c
  v_vs_target,    // 0x78, feet per minute
  v_ground_elev,  // 0x2, 1/256 metre
  v_altitude_m,   // 0x49, metres
  v_gs_received,  // 0x2c
  v_nav1_flags,   // 0x2e, 32-bit flag word
};
constinit HostVariable pfd_vars[] = {
    var(0x50), var(0x4e), var(0x318), var(0x6a), var(0x70), var(0x69),
    var(0x6c), var(0x78), var(0x2),   var(0x49), var(0x2c), var(0x2e),
};

double slot(PfdVar v) { return var_value(pfd_vars[v]); }

constexpr uint32_t nav_localizer = 0x80;
constexpr uint32_t nav_signal = 0x01 | 0x02 | 0x04;
constexpr double frame_hidden_u32 = 4294967295.0;  // -1 as an unsigned 32-bit frame

void pfd_update_visibility(Element* root) {
  show_if(root, 14, slot(v_gs_received) != 0.0);
  const bool localizer = (var_u32(pfd_vars[v_nav1_flags]) & nav_localizer) != 0;
  show_if(root, 11, localizer);
  show_if(root, 12, localizer);
  show_if(root, 17, pfd_vor_scale_shown != 0);
  show_if(root, 3, slot(v_fd_switch) == 1.0);
  if (avionics_powered != 0) {
    for (int depth : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 18, 19, 20, 21})
      show(root, depth);
  } else {
    for (int depth = 1; depth <= 21; ++depth) hide(root, depth);
  }
}

}  // namespace

constinit GaugeHeader gauge_pfd = gauge_header("PFD", pfd_elements, 165, pfd_rects, pfd_callback);
constinit GaugeNames gauge_pfd_names = gauge_names(gauge_pfd, pfd_element_names);

void KV_CALL pfd_callback(GaugeHeader* g, int32_t service, uint32_t) {
  if (!gauge_variables(pfd_vars, service)) return;
  pfd_update_visibility(g->elements[0]);
  pfd_update_radio_altitude();
  pfd_update_dh_blink();
  pfd_update_guidance();
  pfd_update_climb_mode();
}

// Attitude, flight director, bank pointer.

double KV_CALL pfd_pitch_cb(Element* e) {
  return std::clamp(as<SpriteElement>(e).y_var.current, -45.0, 45.0);
}

double KV_CALL pfd_fd_pitch_cb(Element* e) {
  return std::clamp(slot(v_pitch) - as<SpriteElement>(e).y_var.current, -25.0, 25.0);
}

double KV_CALL pfd_fd_roll_cb(Element* e) {
  return std::clamp(slot(v_bank) - as<SpriteElement>(e).rot_var.current, -20.0, 20.0);
}

double KV_CALL pfd_bank_pointer_cb(Element* e) {
  double bank = as<NeedleElement>(e).var.current;  // 0 to 360
  if (bank >= 180.0) bank -= 360.0;
  return std::clamp(bank, -60.0, 60.0);
}

// The DH legend starts the alert when asked for its frame; the comparisons are
// strict, so a radio altitude equal to the decision height does nothing.
double KV_CALL pfd_dh_cb(Element*) {
  if (radio_altitude_ft > decision_height) dh_inhibit = 0.0;
  if (radio_altitude_ft < 11.0) dh_inhibit = 1.0;
  if (radio_altitude_ft < decision_height && dh_inhibit == 0.0 && dh_alert == 0) {
    dh_alert = 1;
    dh_alert_start_ms = static_cast<double>(platform_clock_ms());
  }
  return dh_blink_on == 1 ? 0.0 : -1.0;
}

// Annunciations: the first matching row wins.

double KV_CALL pfd_ap_cb(Element* e) { return as<IconElement>(e).var.current == 0.0 ? 0.0 : 1.0; }

double KV_CALL pfd_lateral_mode_cb(Element*) {
  if (slot(v_hdg_mode) != 0.0) return 0.0;   // HDG
  if (slot(v_appr_mode) != 0.0) return 1.0;  // LOC1
  if (slot(v_nav_mode) != 0.0) return 2.0;   // VOR1
  return -1.0;
}

double KV_CALL pfd_vertical_mode_cb(Element*) {
  const double vs = slot(v_vs_target);
  if (slot(v_alt_hold) != 0.0) {
    if (vs_mode_active != 1) return -1.0;
    if (vs > 0.0) return 0.0;   // VS, up arrow
    if (vs < 0.0) return 1.0;   // VS, down arrow
    if (vs == 0.0) return 2.0;  // VS
    return -1.0;
  }
  return slot(v_appr_mode) != 0.0 ? 3.0 : -1.0;  // GS
}

// Frame n shows 100 * (n + 1) feet per minute; frame 40 shows 0.
double KV_CALL pfd_vs_target_cb(Element*) {
  if (slot(v_alt_hold) == 0.0 || vs_mode_active != 1) return -1.0;
  const double magnitude = std::min(std::fabs(slot(v_vs_target)), 4000.0);
  if (magnitude == 0.0) return 40.0;
  for (int k = 1; k <= 40; ++k)
    if (magnitude == 100.0 * k) return k - 1;
  return -1.0;
}

double KV_CALL pfd_alts_armed_cb(Element* e) {
  const bool armed = vs_mode_active == 1 || climb_mode != 0;
  return as<IconElement>(e).var.current == 1.0 && armed ? 1.0 : -1.0;
}

double KV_CALL pfd_climb_mode_cb(Element*) {
  if (slot(v_alt_hold) == 0.0) return -1.0;
  if (climb_mode == 0) return vs_mode_active == 0 ? 0.0 : -1.0;  // green ALTS
  if (climb_mode >= 1 && climb_mode <= 3) return climb_mode;     // LCLB, MCLB, HCLB
  return -1.0;
}

double KV_CALL pfd_marker_cb(Element* e) {
  const double marker = as<IconElement>(e).var.current;
  if (marker == 1.0) return 0.0;  // O
  if (marker == 2.0) return 1.0;  // M
  if (marker == 3.0) return 2.0;  // I
  return -1.0;
}

// Deviation scales.

double KV_CALL pfd_loc_scale_cb(Element* e) {
  return (var_u32(as<IconElement>(e).var) & nav_localizer) != 0 ? 0.0 : -1.0;
}

double KV_CALL pfd_vor_scale_cb(Element* e) {
  const uint32_t flags = var_u32(as<IconElement>(e).var);
  const bool vor = (flags & nav_localizer) == 0 && (flags & nav_signal) != 0;
  pfd_vor_scale_shown = vor ? 1 : 0;
  return vor ? 1.0 : frame_hidden_u32;
}

double KV_CALL gs_scale_cb(Element* e) {
  return as<IconElement>(e).var.current != 0.0 ? 1.0 : frame_hidden_u32;
}

// Readouts, truncated toward zero and kept within their character counts: the
// radio altitude in four characters shows -999 for anything lower, the
// decision height in five shows DH999 for anything higher.

double KV_CALL pfd_ra_readout_cb(Element* e) {
  if (radio_altitude_ft < 2500.0)
    write_text(e, "%4d", trunc_clamped(radio_altitude_ft, -999, 2499));
  else
    write_text(e, "    ");
  return radio_altitude_ft;
}

double KV_CALL pfd_dh_readout_cb(Element* e) {
  write_text(e, "DH%3d", trunc_clamped(decision_height, -99, 999));
  return decision_height;
}

// Knots fast (+) or slow (-) of the reference; the scale -1.3 moves it up when fast.
double KV_CALL pfd_speed_dev_cb(Element* e) {
  return std::clamp(as<SliderElement>(e).y_var.current - speed_ref_kt, -20.0, 20.0);
}

// Pre-update steps.

void pfd_update_radio_altitude() {
  constexpr double feet_per_metre = 3.2804;
  constexpr double metres_per_unit = 0.00390625;  // the ground elevation is in 1/256 metre
  radio_altitude_ft =
      (slot(v_altitude_m) - slot(v_ground_elev) * metres_per_unit) * feet_per_metre - 6.0;
}

// Four 500 ms lit phases, each followed by an unlit one; the alert ends at
// 3500 ms. The elapsed time is taken modulo the 32-bit clock, so an alert that
// spans the clock's wrap ends on time.
void pfd_update_dh_blink() {
  const uint32_t elapsed_ms = clock_elapsed_ms(platform_clock_ms(), dh_alert_start_ms);
  if (elapsed_ms >= 3500) {
    dh_blink_on = 0;
    dh_alert = 0;
    return;
  }
  dh_blink_on = (elapsed_ms / 500) % 2 == 0 ? 1 : 0;
}

void pfd_update_guidance() {
  if (slot(v_alt_hold) == 0.0) return;
  if (slot(v_vs_target) == 0.0) {
    vs_mode_active = 0;
    climb_mode = 0;
  } else {
    vs_mode_active = climb_mode == 0 ? 1 : 0;
  }
}

void pfd_update_climb_mode() {
  struct Profile {
    int32_t vs_fpm;
    double speed_kt;
  };
  static constexpr Profile profiles[] = {{2500, 139.0}, {2200, 160.0}, {1500, 182.0}};
  if (climb_mode < 1 || climb_mode > 3) return;
  const Profile& p = profiles[climb_mode - 1];
  send_key_event(0x101F4, p.vs_fpm);
  speed_ref_kt = p.speed_kt;
}
