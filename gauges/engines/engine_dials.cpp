// The engine dials' needle and readout callbacks, one per quantity, each
// shared by both engines' gauges: the host value scaled with its factors taken
// left to right, then held within the dial. The RPM needles, which keep their
// engine's flag too, are in rpm1.cpp and rpm2.cpp.
#include <cmath>

#include "frame/cockpit_state.h"
#include "frame/numeric.h"
#include "gauges/engines/engine_dials.h"

namespace {

// Torque: percent of 9000 host units.
constexpr double torque_per_raw = 0.00011111111111111112;
constexpr double percent = 100.0;
// Turbine temperature: degrees Rankine to Celsius, then scaled by 0.88.
constexpr double celsius_per_rankine = 0.5555555555555556;
constexpr double kelvin_of_zero_celsius = 273.15;
constexpr double tgt_dial_factor = 0.88;
// Propeller RPM per host unit; pounds of fuel per host unit.
constexpr double prop_rpm_per_raw = 13.0;
constexpr double fuel_lb_per_raw = 6.69922;
// Oil: 1/16382 of the host value (not 1/16384), times the dial's span.
constexpr double per_16382 = 6.104260774020266e-05;
constexpr double oil_press_span = 55.0;
constexpr double oil_temp_span = 140.0;
constexpr double poil_press_factor = 1.15;
constexpr double poil_temp_factor = 0.85;

double needle_var(Element* e) { return as<NeedleElement>(e).var.current; }

double tgt_celsius(double rankine) {
  return (rankine * celsius_per_rankine - kelvin_of_zero_celsius) * tgt_dial_factor;
}

}  // namespace

double KV_CALL trq_needle_cb(Element* e) {
  return held_within(needle_var(e) * torque_per_raw * percent, 0.0, 120.0);
}

double KV_CALL tgt_needle_cb(Element* e) {
  return held_within(tgt_celsius(needle_var(e)), 0.0, 1000.0);
}

// "%03d" of the temperature truncated toward zero while the avionics are
// powered, three spaces otherwise. A temperature beyond the three characters
// shows 999 or -99; one that is not a number shows three spaces. The answer is
// the temperature itself, not clamped.
double KV_CALL tgt_readout_cb(Element* e) {
  const double t = tgt_celsius(as<StringElement>(e).vars[0].current);
  if (has_avionics_power() && std::isfinite(t)) {
    write_text(e, "%03d", trunc_clamped(t, -99, 999));
  } else {
    write_text(e, "   ");
  }
  return t;
}

double KV_CALL prop_needle_cb(Element* e) {
  return held_within(needle_var(e) * prop_rpm_per_raw, 0.0, 1500.0);
}

double KV_CALL ff_needle_cb(Element* e) { return held_within(needle_var(e), 0.0, 1000.0); }

double KV_CALL fq_needle_cb(Element* e) {
  return held_within(needle_var(e) * fuel_lb_per_raw, 0.0, 3200.0);
}

double KV_CALL oil_press_cb(Element* e) {
  return held_within(needle_var(e) * per_16382 * oil_press_span, 0.0, 200.0);
}

double KV_CALL oil_temp_cb(Element* e) {
  return held_within(needle_var(e) * per_16382 * oil_temp_span, -50.0, 150.0);
}

double KV_CALL poil_press_cb(Element* e) {
  return held_within(needle_var(e) * per_16382 * oil_press_span * poil_press_factor, 0.0, 200.0);
}

double KV_CALL poil_temp_cb(Element* e) {
  return held_within(needle_var(e) * per_16382 * oil_temp_span * poil_temp_factor, -50.0, 150.0);
}
