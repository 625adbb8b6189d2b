// RPM1: the engine 1 RPM dial, 104 by 104 (bitmap 10320, shared with RPM2),
// carrying the engine and propeller logic of both engines. Its needle keeps
// engine1_rpm_low (RPM2's keeps engine2_rpm_low); at every pre-update its
// gauge callback refreshes nine host variables and reports both engines low,
// works the main door as the generators go off and on, asks an engine's
// condition lever to follow the engine, and sets a power lever near idle to
// idle while taxiing.
#include "frame/cockpit_state.h"
#include "frame/host_services.h"
#include "frame/key_events.h"
#include "gauges/engines/engine_dials.h"

constinit int32_t both_low_level = 16384;
constinit MainDoorState main_door_state = MainDoorState::initial;

namespace {

using Rpm1Slots =
    HostSlots<tok_main_door_open, tok_on_ground, tok_engine1_generator_on, tok_engine2_generator_on,
              tok_engine1_condition_lever_raw, tok_engine2_condition_lever_raw,
              tok_engine1_power_lever_raw, tok_engine2_power_lever_raw, tok_ground_speed_mps>;
constinit Rpm1Slots rpm1_vars;

extern Element* const rpm1_next[1][2];

// depth 0: engine RPM dial, percent 0 to 110
constinit StaticImageElement rpm1_dial = dial_face(10320, &gauge_rpm1, children_of(rpm1_next, 0));
// depth 1: needle
constinit NeedleElement rpm1_needle =
    dial_needle(dial_needle_bitmap, dial_needle_pivot, &gauge_rpm1, tok_engine1_rpm_pct,
                rpm_table, rpm1_needle_cb);

Element* const rpm1_next[1][2] = {{&rpm1_needle.head, nullptr}};
Element* const rpm1_elements[] = {&rpm1_dial.head, nullptr};

constinit DialRects rpm1_rects = dial_rects();

}  // namespace

constinit GaugeHeader gauge_rpm1 =
    gauge_header("RPM1", rpm1_elements, engine_dial_size_mm, rpm1_rects.data(), rpm1_callback);
constinit GaugeNames gauge_rpm1_names = gauge_names(gauge_rpm1, one_needle_dial_names);

// The power quadrant registers these two slots of the list too.
constinit HostVariable& rpm1_cond1_lever =
    rpm1_vars.vars[Rpm1Slots::index<tok_engine1_condition_lever_raw>()];
constinit HostVariable& rpm1_cond2_lever =
    rpm1_vars.vars[Rpm1Slots::index<tok_engine2_condition_lever_raw>()];

double KV_CALL rpm1_needle_cb(Element* e) {
  return rpm_needle_value(as<NeedleElement>(e).var.current, engine1_rpm_low);
}

// Pre-update steps, in the order rpm1_callback runs them.

namespace {

constexpr int32_t both_low_reported = 16384;
constexpr int32_t condition_lever_to_fuel_off = -16383;
constexpr int32_t condition_lever_up = 16383;
constexpr int32_t main_door_toggle = 1;
constexpr int32_t power_lever_idle = 0;
constexpr double taxi_idle_max_lever = 500.0;
constexpr double taxi_min_mps = 5.0, taxi_max_mps = 25.0;

// "Not 0" as an ordered test: a NaN is neither 0 nor away from it.
constexpr bool away_from_zero(double v) { return v < 0.0 || v > 0.0; }
constexpr bool within(double v, double lo, double hi) { return lo <= v && v <= hi; }

void rpm1_update_both_low() {
  int32_t level = both_low_level;
  if (engine1_rpm_low == 1 && engine2_rpm_low == 1) {
    level = both_low_reported;
  } else if (engine1_rpm_low == 0 && engine2_rpm_low == 0) {
    level = 0;
  }
  if (level != both_low_level) {
    both_low_level = level;
    send_key_event(key_both_low_level, level);
  }
}

// The door's state table: on the ground, the first row whose state, door
// position (exactly 0 closed or 1 open) and generators match applies.
enum class Generators { both_off, one_on };
struct DoorRow {
  MainDoorState state;
  double door;
  Generators generators;
  bool toggle_door;
  MainDoorState next;
};
constexpr DoorRow door_rows[] = {
    {MainDoorState::initial, 0.0, Generators::both_off, true, MainDoorState::generators_off},
    {MainDoorState::generator_on, 0.0, Generators::both_off, true, MainDoorState::generators_off},
    {MainDoorState::generator_on, 1.0, Generators::both_off, false, MainDoorState::generators_off},
    {MainDoorState::generators_off, 1.0, Generators::one_on, true, MainDoorState::generator_on},
    {MainDoorState::generators_off, 0.0, Generators::one_on, false, MainDoorState::generator_on},
};

void rpm1_update_main_door() {
  if (!away_from_zero(rpm1_vars.value<tok_on_ground>())) return;
  const double gen1 = rpm1_vars.value<tok_engine1_generator_on>();
  const double gen2 = rpm1_vars.value<tok_engine2_generator_on>();
  const bool both_off = gen1 == 0.0 && gen2 == 0.0;
  const bool one_on = away_from_zero(gen1) || away_from_zero(gen2);
  const double door = rpm1_vars.value<tok_main_door_open>();
  for (const DoorRow& r : door_rows) {
    const bool generators = r.generators == Generators::both_off ? both_off : one_on;
    if (r.state != main_door_state || door != r.door || !generators) continue;
    if (r.toggle_door) send_key_event(key_main_door_toggle, main_door_toggle);
    main_door_state = r.next;
    return;
  }
}

// At fuel off with the engine still at 15 percent or more: to fuel off; away
// from fuel off with the engine below 15 percent: up. No memory: sent at every
// pre-update while it holds.
void condition_step(double lever, int32_t rpm_low, uint32_t key) {
  if (lever == 0.0 && rpm_low == 0) {
    send_key_event(key, condition_lever_to_fuel_off);
  } else if (away_from_zero(lever) && rpm_low == 1) {
    send_key_event(key, condition_lever_up);
  }
}

void rpm1_update_condition1() {
  condition_step(rpm1_vars.value<tok_engine1_condition_lever_raw>(), engine1_rpm_low,
                 key_engine1_condition_set);
}

void rpm1_update_condition2() {
  condition_step(rpm1_vars.value<tok_engine2_condition_lever_raw>(), engine2_rpm_low,
                 key_engine2_condition_set);
}

void rpm1_update_taxi_idle() {
  const bool taxiing = within(rpm1_vars.value<tok_ground_speed_mps>(), taxi_min_mps, taxi_max_mps);
  if (taxiing && within(rpm1_vars.value<tok_engine1_power_lever_raw>(), 0.0, taxi_idle_max_lever))
    send_key_event(key_engine1_power_idle, power_lever_idle);
  if (taxiing && within(rpm1_vars.value<tok_engine2_power_lever_raw>(), 0.0, taxi_idle_max_lever))
    send_key_event(key_engine2_power_idle, power_lever_idle);
}

}  // namespace

void KV_CALL rpm1_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (!gauge_variables(rpm1_vars, service)) return;
  rpm1_update_both_low();
  rpm1_update_main_door();
  rpm1_update_condition1();
  rpm1_update_condition2();
  rpm1_update_taxi_idle();
}
