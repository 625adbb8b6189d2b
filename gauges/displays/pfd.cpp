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
#include "frame/units.h"
#include "gauges/displays/displays.h"
#include "platform/platform.h"

constinit double dh_inhibit = 1.0;
constinit int32_t dh_blink_on = 0;
constinit int32_t pfd_vor_scale_shown = 0;

namespace {

// The gauge's own host variables, registered and refreshed in this order.
constinit HostSlots<tok_bank_deg, tok_pitch_deg, tok_flight_director_on, tok_heading_mode_engaged,
                    tok_approach_mode_engaged, tok_nav_mode_engaged, tok_altitude_hold_engaged,
                    tok_vs_target_fpm, tok_ground_elevation_256th_m, tok_altitude_m,
                    tok_glideslope_received, tok_nav1_flags>
    pfd_vars;

// Depths in the chain, the root 0: the rows below and the visibility steps
// name elements by them.
enum Depth : int {
  d_background, d_sphere, d_bank_band, d_fd_bars, d_ap, d_lateral, d_vertical, d_vs_target,
  d_alts_armed, d_ra_readout, d_bank_pointer, d_loc_scale, d_loc_pointer, d_gs_scale,
  d_gs_pointer, d_dh_readout, d_vor_scale, d_vor_pointer, d_marker, d_dh_legend, d_climb,
  d_speed_diamond, d_last = d_speed_diamond,
};
// The visibility step gathers its shows and hides in a ChainFlags, which
// holds depths 0 to 31.
static_assert(d_last < 32);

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
extern Element* const pfd_next[d_last][2];

constexpr Element row(ElementKind kind, int32_t bitmap, Point position, int depth,
                      Point offset = {0, 0}) {
  return head(kind, bitmap, position, &gauge_pfd, depth == 0 ? flags_root : flags_child,
              fail_20_3, children_of(pfd_next, depth), offset);
}

// depth 0: black display background
constinit StaticImageElement pfd_background = {row(static_image, 256, {0, 0}, d_background)};
// depth 1: attitude sphere with pitch ladder; window 513 holds the aircraft symbol
constinit SpriteElement pfd_sphere =
    make_sprite(row(sprite, 512, {0, 0}, d_sphere, {77, 53}), no_var, 0.0, var(tok_pitch_deg), 2.1, var(tok_bank_deg),
                -1.0, nullptr, pfd_pitch_cb, nullptr);
// depth 2: sky and ground seen through the bank-scale band of window 769
constinit SpriteElement pfd_bank_band =
    make_sprite(row(sprite, 768, {0, 0}, d_bank_band, {77, 53}), no_var, 0.0, var(tok_pitch_deg), 2.1, var(tok_bank_deg),
                -1.0, nullptr, pfd_pitch_cb, nullptr);
// depth 3: flight director command bars
constinit SpriteElement pfd_fd_bars =
    make_sprite(row(sprite, 1024, {0, 0}, d_fd_bars, {82, 56}), no_var, 0.0, var(tok_fd_pitch_cmd_deg), 2.0, var(tok_fd_bank_cmd_deg),
                -2.0, nullptr, pfd_fd_pitch_cb, pfd_fd_roll_cb);
// depth 4: autopilot annunciation, frames 1280-1281
constinit IconElement pfd_ap = make_icon(row(icon, 1280, {5, 20}, d_ap), var(tok_autopilot_engaged), 2, pfd_ap_cb, 3);
// depth 5: lateral mode, frames 1360-1362
constinit IconElement pfd_lateral =
    make_icon(row(icon, 1360, {5, 3}, d_lateral), no_var, 3, pfd_lateral_mode_cb, 3);
// depth 6: vertical mode, frames 1536-1539
constinit IconElement pfd_vertical =
    make_icon(row(icon, 1536, {141, 3}, d_vertical), no_var, 4, pfd_vertical_mode_cb, 3);
// depth 7: vertical speed target, frames 1792-1832
constinit IconElement pfd_vs_target =
    make_icon(row(icon, 1792, {119, 3}, d_vs_target), no_var, 41, pfd_vs_target_cb, 3);
// depth 8: white ALTS legend
constinit IconElement pfd_alts_armed =
    make_icon(row(icon, 2048, {135, 23}, d_alts_armed), var(tok_altitude_hold_engaged), 1, pfd_alts_armed_cb, 0);
// depth 9: radio altitude readout
constinit StringElement pfd_ra_readout = make_string(row(string, -1, {128, 102}, d_ra_readout), no_var, no_var,
                                                     no_var, ra_style, pfd_ra_readout_cb);
// depth 10: bank pointer
constinit NeedleElement pfd_bank_pointer =
    make_needle(row(needle, 2064, {83, 64}, d_bank_pointer, {-41, 5}), var(tok_bank_360_deg), pfd_bank_table, 3, 6,
                pfd_bank_pointer_cb);
// depth 11: localizer deviation scale
constinit IconElement pfd_loc_scale =
    make_icon(row(icon, 2096, {47, 98}, d_loc_scale), var(tok_nav1_flags), 1, pfd_loc_scale_cb, 0);
// depth 12: localizer deviation pointer
constinit SliderElement pfd_loc_pointer = make_slider(row(slider, 2112, {74, 98}, d_loc_pointer), var(tok_nav1_deviation_raw),
                                                      0.2834, no_var, 0.0, slider_x_cb, nullptr);
// depth 13: glideslope scale
constinit IconElement pfd_gs_scale =
    make_icon(row(icon, 2128, {150, 34}, d_gs_scale), var(tok_glideslope_received), 1, gs_scale_cb, 0);
// depth 14: glideslope pointer
constinit SliderElement pfd_gs_pointer = make_slider(row(slider, 2144, {144, 55}, d_gs_pointer), no_var, 0.0,
                                                     var(tok_glideslope_deviation_raw), 0.2125, nullptr, slider_y_cb);
// depth 15: decision height readout
constinit StringElement pfd_dh_readout = make_string(row(string, -1, {130, 112}, d_dh_readout), no_var,
                                                     no_var, no_var, dh_style, pfd_dh_readout_cb);
// depth 16: VOR deviation scale
constinit IconElement pfd_vor_scale =
    make_icon(row(icon, 2160, {46, 108}, d_vor_scale), var(tok_nav1_flags), 1, pfd_vor_scale_cb, 0);
// depth 17: VOR deviation pointer
constinit SliderElement pfd_vor_pointer = make_slider(row(slider, 2176, {74, 102}, d_vor_pointer), var(tok_nav1_deviation_raw),
                                                      0.2834, no_var, 0.0, slider_x_cb, nullptr);
// depth 18: marker beacons, frames 2192-2194
constinit IconElement pfd_marker =
    make_icon(row(icon, 2192, {121, 81}, d_marker), var(tok_marker_beacon), 3, pfd_marker_cb, 3);
// depth 19: DH legend
constinit IconElement pfd_dh_legend = make_icon(row(icon, 2384, {33, 46}, d_dh_legend), no_var, 1, pfd_dh_cb, 0);
// depth 20: altitude capture and climb mode, frames 2448-2451
constinit IconElement pfd_climb =
    make_icon(row(icon, 2448, {117, 3}, d_climb), no_var, 4, pfd_climb_mode_cb, 3);
// depth 21: fast/slow diamond
constinit SliderElement pfd_speed_diamond = make_slider(
    row(slider, 2400, {4, 58}, d_speed_diamond), no_var, 0.0, var(tok_indicated_airspeed_kt), -1.3, nullptr, pfd_speed_dev_cb);

Element* const pfd_next[d_last][2] = {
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

constexpr double frame_hidden_u32 = 4294967295.0;  // -1 as an unsigned 32-bit frame
}  // namespace

constinit GaugeHeader gauge_pfd = gauge_header("PFD", pfd_elements, 165, pfd_rects, pfd_callback);
constinit GaugeNames gauge_pfd_names = gauge_names(gauge_pfd, pfd_element_names);

// Attitude, flight director, bank pointer.

double KV_CALL pfd_pitch_cb(Element* e) {
  return std::clamp(as<SpriteElement>(e).y_var.current, -45.0, 45.0);
}

double KV_CALL pfd_fd_pitch_cb(Element* e) {
  return std::clamp(pfd_vars.value<tok_pitch_deg>() - as<SpriteElement>(e).y_var.current, -25.0, 25.0);
}

double KV_CALL pfd_fd_roll_cb(Element* e) {
  return std::clamp(pfd_vars.value<tok_bank_deg>() - as<SpriteElement>(e).rot_var.current, -20.0, 20.0);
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
  if (pfd_vars.is_set<tok_heading_mode_engaged>()) return 0.0;   // HDG
  if (pfd_vars.is_set<tok_approach_mode_engaged>()) return 1.0;  // LOC1
  if (pfd_vars.is_set<tok_nav_mode_engaged>()) return 2.0;   // VOR1
  return -1.0;
}

double KV_CALL pfd_vertical_mode_cb(Element*) {
  const double vs = pfd_vars.value<tok_vs_target_fpm>();
  if (pfd_vars.is_set<tok_altitude_hold_engaged>()) {
    if (vs_mode_active != 1) return -1.0;
    if (vs > 0.0) return 0.0;   // VS, up arrow
    if (vs < 0.0) return 1.0;   // VS, down arrow
    if (vs == 0.0) return 2.0;  // VS
    return -1.0;
  }
  return pfd_vars.is_set<tok_approach_mode_engaged>() ? 3.0 : -1.0;  // GS
}

// Frame n shows 100 * (n + 1) feet per minute; frame 40 shows 0.
double KV_CALL pfd_vs_target_cb(Element*) {
  if (!pfd_vars.is_set<tok_altitude_hold_engaged>() || vs_mode_active != 1) return -1.0;
  const double magnitude = std::min(std::fabs(pfd_vars.value<tok_vs_target_fpm>()), 4000.0);
  if (magnitude == 0.0) return 40.0;
  // Only an exact hundred has a frame; 100 k divided by 100 is k exactly.
  const int32_t k = trunc_clamped(magnitude / 100.0, 0, 41);
  return k >= 1 && k <= 40 && magnitude == 100.0 * k ? k - 1 : -1.0;
}

double KV_CALL pfd_alts_armed_cb(Element* e) {
  const bool armed = vs_mode_active == 1 || climb_mode != 0;
  return as<IconElement>(e).var.current == 1.0 && armed ? 1.0 : -1.0;
}

double KV_CALL pfd_climb_mode_cb(Element*) {
  if (!pfd_vars.is_set<tok_altitude_hold_engaged>()) return -1.0;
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
  return (var_u32(as<IconElement>(e).var) & nav_flag_localizer) != 0 ? 0.0 : -1.0;
}

double KV_CALL pfd_vor_scale_cb(Element* e) {
  const uint32_t flags = var_u32(as<IconElement>(e).var);
  const bool vor = (flags & nav_flag_localizer) == 0 && (flags & nav_flags_signal) != 0;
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

namespace {

void pfd_update_visibility(Element* root) {
  ChainFlags chain;
  chain.show_if(d_gs_pointer, pfd_vars.is_set<tok_glideslope_received>());
  const bool localizer = (pfd_vars.u32<tok_nav1_flags>() & nav_flag_localizer) != 0;
  chain.show_if(d_loc_scale, localizer);
  chain.show_if(d_loc_pointer, localizer);
  chain.show_if(d_vor_pointer, pfd_vor_scale_shown != 0);
  chain.show_if(d_fd_bars, pfd_vars.value<tok_flight_director_on>() == 1.0);
  constexpr uint32_t powered = depth_set(
      {d_sphere, d_bank_band, d_ap, d_lateral, d_vertical, d_vs_target, d_alts_armed,
       d_ra_readout, d_bank_pointer, d_loc_scale, d_gs_scale, d_dh_readout, d_vor_scale,
       d_marker, d_dh_legend, d_climb, d_speed_diamond});
  if (has_avionics_power())
    chain.show_each(powered);
  else
    chain.hide_each(depth_range(d_sphere, d_last));
  chain.apply(root);
}

void pfd_update_radio_altitude() {
  const double ground_m =
      pfd_vars.value<tok_ground_elevation_256th_m>() * metres_per_ground_elevation_unit;
  radio_altitude_ft =
      (pfd_vars.value<tok_altitude_m>() - ground_m) * display_feet_per_metre - 6.0;
}

// Four 500 ms lit phases, each followed by an unlit one; the alert ends at
// 3500 ms. The elapsed time is taken modulo the 32-bit clock, so an alert that
// spans the clock's wrap ends on time. The step runs whether or not an alert
// is set: within 3500 ms of the last time stamp (0 at load) the legend
// blinks, as it does in a machine's first seconds.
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
  if (!pfd_vars.is_set<tok_altitude_hold_engaged>()) return;
  if (pfd_vars.value<tok_vs_target_fpm>() == 0.0) {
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
  send_key_event(key_vs_target_set_fpm, p.vs_fpm);
  speed_ref_kt = p.speed_kt;
}

}  // namespace

void KV_CALL pfd_callback(GaugeHeader* g, int32_t service, uint32_t) {
  if (!gauge_variables(pfd_vars, service)) return;
  pfd_update_visibility(g->elements[0]);
  pfd_update_radio_altitude();
  pfd_update_dh_blink();
  pfd_update_guidance();
  pfd_update_climb_mode();
}
