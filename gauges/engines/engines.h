// The engine instruments: the sixteen engine dials, the RPM1 engine and
// propeller logic, and the trim, flap and slip indicators. Their module-wide
// state, the condition-lever records that the power quadrant shares, the
// clamp every needle uses, and every callback their rows name.
#pragma once

#include <cstdint>

#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/records.h"

// The two condition-lever slots of the RPM1 engine logic (host variables 0x82
// and 0xa5; 0 is fuel off). The power quadrant registers and refreshes these
// very records too, so both gauges keep them fresh.
extern HostVariable& rpm1_cond1_lever;
extern HostVariable& rpm1_cond2_lever;

// The RPM1 engine logic's own state, both_low_level (the level last sent with
// key event 0x10272) and main_door_state, is declared with the module-wide list
// in frame/cockpit_state.h; engine1_rpm_low and engine2_rpm_low are shared.

// A needle's value held within its dial: above the upper bound the upper
// bound, below the lower bound the lower bound, otherwise the value as it is
// (a value on a bound, or NaN, comes back unchanged).
constexpr double held_within(double v, double lo, double hi) {
  if (v > hi) return hi;
  if (v < lo) return lo;
  return v;
}

// The engine dials: one callback per quantity serves both engines' needles,
// each reading only its own element's host variable.
double KV_CALL trq_needle_cb(Element*);
double KV_CALL tgt_needle_cb(Element*);
double KV_CALL tgt_readout_cb(Element*);
double KV_CALL prop_needle_cb(Element*);
double KV_CALL ff_needle_cb(Element*);
double KV_CALL fq_needle_cb(Element*);
double KV_CALL oil_press_cb(Element*);
double KV_CALL oil_temp_cb(Element*);
double KV_CALL poil_press_cb(Element*);
double KV_CALL poil_temp_cb(Element*);
// The RPM needles also keep their engine's low-RPM flag.
double KV_CALL rpm1_needle_cb(Element*);
double KV_CALL rpm2_needle_cb(Element*);

// CTRS, FLAP and SLIP.
double KV_CALL ctrs_pitch_cb(Element*);
double KV_CALL ctrs_yaw_cb(Element*);
double KV_CALL ctrs_roll_cb(Element*);
double KV_CALL flap_needle_cb(Element*);
double KV_CALL slip_ball_cb(Element*);
