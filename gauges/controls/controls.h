// The control gauges: the five light switches and the LDG light
// synchronisation, the radio panel RDO, the power quadrant PWR and the small
// panels OHB, DHL, VGEAR and GPS. Their module-wide state, their element
// callbacks and mouse functions, and the layout the five light switches share.
#pragma once

#include <cstdint>

#include "frame/element_model.h"
#include "frame/records.h"

// LDG light synchronisation: 1 once the host's lights have been copied into
// the switch variables (once per module load), and each switch variable's
// value at the end of the previous synchronisation.
extern int32_t lights_adopted;
extern int32_t landing_light_prev;
extern int32_t nav_light_prev;
extern int32_t beacon_prev;
extern int32_t strobe_prev;
extern int32_t taxi_light_prev;

// PWR condition-lever pictures: 0 at fuel off, 1 showing START, 2 showing the
// top; the clock reading taken when the state became 1.
extern int32_t cond1_anim_state;
extern int32_t cond2_anim_state;
extern double cond1_start_ms;
extern double cond2_start_ms;

// Light switch icons: frame 0 while the switch variable is on, 1 while off.
double KV_CALL ldg_switch_cb(Element*);
double KV_CALL taxi_switch_cb(Element*);
double KV_CALL navl_switch_cb(Element*);
double KV_CALL bec_switch_cb(Element*);
double KV_CALL str_switch_cb(Element*);

// RDO readouts and the YD/AP engage switches.
double KV_CALL rdo_bcd4_cb(Element*);
double KV_CALL rdo_tenths_cb(Element*);
double KV_CALL rdo_ap_yd_cb(Element*);

// PWR condition levers, flap handle and the power-lever click.
double KV_CALL pwr_cond1_cb(Element*);
double KV_CALL pwr_cond2_cb(Element*);
double KV_CALL pwr_flap_cb(Element*);
int32_t KV_CALL pwr_lever_click(const Point*, uint32_t);

// Small panels' lamps.
double KV_CALL dhl_lamp_cb(Element*);
double KV_CALL vgear_left_cb(Element*);
double KV_CALL vgear_nose_cb(Element*);
double KV_CALL vgear_right_cb(Element*);
double KV_CALL gps_mode_cb(Element*);

// The five light switches share one layout: the black backing 13648 at (0,0)
// with image flags 0x3, its child a 2-frame toggle icon at (0,0) with image
// flags 0x3 bound to the light's host variable, and one rectangle over the
// whole switch calling the overhead panel's toggle for that light.
inline constexpr int32_t light_backing_bitmap = 13648;
inline constexpr int32_t light_toggle_bar_bitmap = 13664;  // LDG: three knobs on a bar
inline constexpr int32_t light_toggle_bitmap = 13680;      // the other four: a plain toggle

constexpr StaticImageElement light_backing(GaugeHeader* g, Element* const* children) {
  return make_static(light_backing_bitmap, {0, 0}, g, 0x3, nullptr, children);
}
constexpr IconElement light_toggle(GaugeHeader* g, int32_t bitmap, uint32_t token,
                                   ElementCallback cb) {
  return make_icon(head(icon, bitmap, {0, 0}, g, 0x3, nullptr), var(token), 2, cb);
}
constexpr MouseRect light_toggle_rect(MouseFunction toggle) {
  return button(0, 0, 64, 91, toggle);
}
// A light switch icon's answer: frame 0 on, 1 off (the overhead's switch
// icons use the opposite order).
constexpr double light_switch_frame(int32_t sw) { return sw != 0 ? 0.0 : 1.0; }
