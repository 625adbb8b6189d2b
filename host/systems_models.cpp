// The named models of the host's systems model. Each is a short function or
// two over the host variables, with its constants in host/systems_models.h;
// docs/host-systems.md tells the same in words.
#include "host/systems_models.h"

#include <algorithm>
#include <cmath>

#include "frame/tokens.h"
#include "host/variables.h"

namespace {

// x moved toward target by at most `step` (a variable holding no number, or an
// infinite one, takes its target at once).
double toward(double x, double target, double step) {
  if (!std::isfinite(x)) return target;
  if (x < target) return std::min(x + step, target);
  if (x > target) return std::max(x - step, target);
  return x;
}

// v in [0, 1]; NaN counts as 0.
double fraction(double v, double full) {
  double f = v / full;
  return f > 0 ? std::min(f, 1.0) : 0.0;
}

bool engaged(const VariableStore& v, uint32_t token) { return v.get(token) != 0; }

// Gear legs: each leg moves from 0 (up) to 16384 (down and locked) in its own
// travel time while the lever is down (positive), and back while it is up.
// The gear lamps read the legs: down and locked above 15500, in transit
// between 1 and 15500.

constexpr uint32_t leg_tokens[3] = {tok_nose_gear_raw, tok_left_gear_raw, tok_right_gear_raw};

void gear_lever(const Effect&, int32_t, SystemsState&, VariableStore& v) {
  v.set(tok_gear_lever, v.get(tok_gear_lever) == 0 ? 1 : 0);
}

void gear_advance(double seconds, SystemsState&, VariableStore& v) {
  const double target = v.get(tok_gear_lever) > 0 ? gear_legs::down_raw : 0;
  for (int i = 0; i < 3; ++i)
    v.set(leg_tokens[i], toward(v.get(leg_tokens[i]), target,
                                gear_legs::down_raw / gear_legs::travel_s[i] * seconds));
}

// Flaps: each step moves the handle to the next detent out (amount +1) or in
// (-1), staying at the last one; the flap position and extension follow the
// handle at a fixed rate.

constexpr double flap_full_raw = 16384;  // 35 degrees

void flap_handle(const Effect& e, int32_t, SystemsState&, VariableStore& v) {
  double h = v.get(tok_flap_handle_raw);
  if (std::isnan(h)) h = 0;
  const auto& d = flaps::detents_raw;
  double next = h;
  if (e.amount > 0) {
    auto it = std::find_if(std::begin(d), std::end(d), [h](double x) { return x > h + 0.5; });
    next = it != std::end(d) ? *it : d[4];
  } else {
    auto it = std::find_if(std::rbegin(d), std::rend(d), [h](double x) { return x < h - 0.5; });
    next = it != std::rend(d) ? *it : d[0];
  }
  v.set(tok_flap_handle_raw, next);
}

void flaps_advance(double seconds, SystemsState&, VariableStore& v) {
  double target = v.get(tok_flap_handle_raw);
  target = std::isnan(target) ? 0 : std::clamp(target, 0.0, flap_full_raw);
  const double step = flaps::degrees_per_s * flap_full_raw / 35 * seconds;
  for (uint32_t t : {tok_flap_position_raw, tok_flap_extension_raw})
    v.set(t, toward(v.get(t), target, step));
}

// Engines. The start event turns the starter for the stretch of time after it
// (the overhead sends it at every frame while the selector is held). With
// fuel on (condition lever above 0 and the fuel not cut), an engine the
// starter turns at the light-off RPM or more lights; a lit engine spools
// toward the RPM its power lever asks for, and stops burning as soon as its
// fuel goes off, running down from there. Its generator is on line at the
// generator RPM or more (which the starter alone never reaches). Turbine
// temperature, torque, fuel flow and propeller RPM move toward targets the
// levers set; oil pressure follows RPM.

struct EngineTokens {
  uint32_t power, condition, rpm, prop, tgt, fuel_flow, torque, oil_temp, oil_press, generator,
      ignition;
};
constexpr EngineTokens engine_tokens[2] = {
    {tok_engine1_power_lever_raw, tok_engine1_condition_lever_raw, tok_engine1_rpm_pct,
     tok_engine1_prop_rpm_raw, tok_engine1_turbine_temp_rankine, tok_engine1_fuel_flow_raw,
     tok_engine1_torque_raw, tok_engine1_oil_temp_raw, tok_engine1_oil_press_raw,
     tok_engine1_generator_on, tok_engine1_ignition_on},
    {tok_engine2_power_lever_raw, tok_engine2_condition_lever_raw, tok_engine2_rpm_pct,
     tok_engine2_prop_rpm_raw, tok_engine2_turbine_temp_rankine, tok_engine2_fuel_flow_raw,
     tok_engine2_torque_raw, tok_engine2_oil_temp_raw, tok_engine2_oil_press_raw,
     tok_engine2_generator_on, tok_engine2_ignition_on}};

// Host units of the engine variables.
double rankine(double c) { return (c + 273.15) * 1.8; }
double celsius(double r) { return r / 1.8 - 273.15; }
constexpr double torque_raw_per_pct = 90;        // 9000 is 100 percent
constexpr double prop_rpm_per_raw = 13;
constexpr double oil_raw_per_psi = 16382.0 / 55;
constexpr double oil_raw_per_c = 16382.0 / 140;

constexpr double starter_action = 0;  // a row's amount: 0 the starter, 1 the fuel control

void engine_event(const Effect& e, int32_t value, SystemsState& s, VariableStore&) {
  EngineState& en = s.engine[e.index];
  if (e.amount == starter_action)
    en.starter = true;
  else
    en.fuel_cut = value <= 0;
}

void engine_advance(int i, double dt, EngineState& en, VariableStore& v) {
  using namespace engines;
  const EngineTokens& t = engine_tokens[i];
  const double condition = v.get(t.condition);
  const bool fuel_on = condition > 0 && !en.fuel_cut;
  double rpm = v.get(t.rpm);
  if (!std::isfinite(rpm)) rpm = 0;
  if (!fuel_on)
    en.running = false;
  else if (!en.running && en.starter && rpm >= light_off_rpm_pct)
    en.running = true;

  const double p = fraction(v.get(t.power), 16384);
  const double c = fraction(condition, 16384);
  if (en.running) {
    rpm = toward(rpm, idle_rpm_pct + (full_rpm_pct - idle_rpm_pct) * p, spool_rate_pct_s * dt);
  } else if (en.starter) {
    double rate = rpm < starter_rpm_pct ? starter_rate_pct_s : run_down_rate_pct_s;
    rpm = toward(rpm, starter_rpm_pct, rate * dt);
  } else {
    rpm = toward(rpm, 0, run_down_rate_pct_s * dt);
  }
  v.set(t.rpm, rpm);
  // How far a lit engine has spooled from light-off to idle, 0 to 1.
  const double spool =
      en.running ? fraction(rpm - light_off_rpm_pct, idle_rpm_pct - light_off_rpm_pct) : 0;

  double tgt = celsius(v.get(t.tgt));
  if (!(tgt >= ambient_c)) tgt = ambient_c;
  const double tgt_target = en.running ? idle_tgt_c + (full_tgt_c - idle_tgt_c) * p : ambient_c;
  tgt = toward(tgt, tgt_target, (tgt_target > tgt ? tgt_rise_c_s : tgt_fall_c_s) * dt);
  v.set(t.tgt, rankine(tgt));

  const double torque_target =
      en.running ? (idle_torque_pct + (full_torque_pct - idle_torque_pct) * p) * spool : 0;
  v.set(t.torque, toward(v.get(t.torque), torque_target * torque_raw_per_pct,
                         torque_rate_pct_s * torque_raw_per_pct * dt));

  const double flow_target = en.running ? idle_fuel_flow + (full_fuel_flow - idle_fuel_flow) * p : 0;
  v.set(t.fuel_flow, toward(v.get(t.fuel_flow), flow_target, fuel_flow_rate_s * dt));

  const double prop_target =
      en.running ? (prop_low_rpm + (prop_high_rpm - prop_low_rpm) * fraction(c - 0.25, 0.75)) * spool
                 : 0;
  v.set(t.prop, toward(v.get(t.prop), prop_target / prop_rpm_per_raw,
                       prop_rate_rpm_s / prop_rpm_per_raw * dt));

  v.set(t.oil_press, oil_psi_at_full_rpm * rpm / 100 * oil_raw_per_psi);
  double oil = v.get(t.oil_temp) / oil_raw_per_c;
  if (!(oil >= ambient_c)) oil = ambient_c;
  const double oil_target = en.running ? running_oil_c : ambient_c;
  oil = toward(oil, oil_target, (oil_target > oil ? oil_warm_c_s : oil_cool_c_s) * dt);
  v.set(t.oil_temp, oil * oil_raw_per_c);

  v.set(t.generator, rpm >= generator_rpm_pct ? 1 : 0);
  v.set(t.ignition, en.starter ? 1 : 0);
}

void engines_advance(double seconds, SystemsState& s, VariableStore& v) {
  for (int i = 0; i < 2; ++i) engine_advance(i, seconds, s.engine[i], v);
}

// The autopilot and its modes: each event engages its mode, or releases it
// when engaged. HDG, NAV and APPR are the lateral modes: engaging one
// releases the other two. The autopilot needs the yaw damper: engaging the
// autopilot engages the yaw damper too, and releasing the yaw damper
// releases the autopilot.

constexpr uint32_t lateral_modes[3] = {tok_heading_mode_engaged, tok_nav_mode_engaged,
                                       tok_approach_mode_engaged};

void autopilot_event(const Effect& e, int32_t, SystemsState&, VariableStore& v) {
  const bool on = !engaged(v, e.token);
  v.set(e.token, on ? 1 : 0);
  if (on && std::find(std::begin(lateral_modes), std::end(lateral_modes), e.token) !=
                std::end(lateral_modes))
    for (uint32_t m : lateral_modes)
      if (m != e.token) v.set(m, 0);
  if (on && e.token == tok_autopilot_engaged) v.set(tok_yaw_damper_engaged, 1);
  if (!on && e.token == tok_yaw_damper_engaged) v.set(tok_autopilot_engaged, 0);
}

}  // namespace

const NamedModel gear_legs_model = {
    "gear_legs",
    {tok_nose_gear_raw, tok_left_gear_raw, tok_right_gear_raw},
    gear_lever,
    gear_advance};

const NamedModel flaps_model = {
    "flaps",
    {tok_flap_extension_raw, tok_flap_position_raw},
    flap_handle,
    flaps_advance};

const NamedModel engines_model = {
    "engines",
    {tok_engine1_generator_on, tok_engine1_oil_temp_raw, tok_engine1_oil_press_raw,
     tok_engine2_generator_on, tok_engine2_oil_temp_raw, tok_engine2_oil_press_raw,
     tok_engine1_torque_raw, tok_engine2_torque_raw, tok_engine1_ignition_on,
     tok_engine2_ignition_on, tok_engine1_rpm_pct, tok_engine1_prop_rpm_raw,
     tok_engine1_turbine_temp_rankine, tok_engine1_fuel_flow_raw, tok_engine2_rpm_pct,
     tok_engine2_prop_rpm_raw, tok_engine2_turbine_temp_rankine, tok_engine2_fuel_flow_raw},
    engine_event,
    engines_advance};

const NamedModel autopilot_model = {"autopilot", {}, autopilot_event, nullptr};
