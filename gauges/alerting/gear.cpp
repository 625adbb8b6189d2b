// GEAR: the landing-gear panel, 80 by 140 (bitmap 8448): the gear lever, three
// green down-and-locked lamps (NOSE, LEFT, RIGHT), a red light in the lever
// knob while a leg is in transit, and a TEST button that lights them all for
// five seconds. The lever's clickspot sends the host's gear key event itself.
// The lamps and the knob light need the DC bus; the lever does not. The lamp
// test sets gear_test_active, which the gear repeater lamps obey too; the
// gauge callback ends it.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "frame/numeric.h"
#include "gauges/alerting/alerting.h"
#include "platform/platform.h"

namespace {

constinit HostSlots<tok_left_gear_raw, tok_right_gear_raw, tok_nose_gear_raw, tok_gear_lever>
    gear_vars;

// The knob light and the lamps: image flags 0x7, failure list (20, 3); the
// panel and the lever have no failure list.
extern Element* const gear_next[5][2];
constexpr Element lamp_row(int32_t bitmap, Point at, int depth) {
  return head(icon, bitmap, at, &gauge_gear, 0x7, fail_20_3, children_of(gear_next, depth));
}

// depth 0: LDG GEAR panel: lamp windows, lever slot, DOWN LOCK REL, TEST
constinit StaticImageElement gear_panel =
    make_static(8448, {0, 0}, &gauge_gear, 0x1, nullptr, children_of(gear_next, 0));
// depth 1: the lever, frame 0 down, frame 1 up
constinit IconElement gear_lever = make_icon(
    head(icon, 8464, {24, 54}, &gauge_gear, 0x3, nullptr, children_of(gear_next, 1)), no_var, 2,
    gear_lever_cb);
// depth 2: the lever knob lit red, frame 0 in the down position, frame 1 up
constinit IconElement gear_knob_light =
    make_icon(lamp_row(8480, {24, 54}, 2), no_var, 2, gear_transit_cb);
// depth 3: LEFT, lit green
constinit IconElement gear_left_lamp =
    make_icon(lamp_row(8496, {4, 28}, 3), no_var, 1, gear_left_lamp_cb);
// depth 4: NOSE, lit green
constinit IconElement gear_nose_lamp =
    make_icon(lamp_row(8512, {21, 15}, 4), no_var, 1, gear_nose_lamp_cb);
// depth 5: RIGHT, lit green
constinit IconElement gear_right_lamp =
    make_icon(lamp_row(8528, {37, 28}, 5), no_var, 1, gear_right_lamp_cb);

Element* const gear_next[5][2] = {
    {&gear_lever.head, nullptr},     {&gear_knob_light.head, nullptr},
    {&gear_left_lamp.head, nullptr}, {&gear_nose_lamp.head, nullptr},
    {&gear_right_lamp.head, nullptr},
};
Element* const gear_elements[] = {&gear_panel.head, nullptr};

// The DOWN LOCK REL button has no clickspot.
constinit MouseRect gear_rects[] = {
    rect_parent(),
    button(54, 91, 14, 26, gear_test_click),         // TEST
    button(14, 29, 34, 100, key_gear_lever_toggle),  // the lever, sent by the host
    rect_end_parent(),
    rect_end(),
};

constexpr const char* gear_element_names[] = {"panel",     "lever",     "knob_light",
                                              "left_lamp", "nose_lamp", "right_lamp"};
constexpr const char* gear_rect_names[] = {"test", "lever"};

// A leg is down above 15500, in transit above 1 and below 15500.
constexpr double down_above_raw = 15500, up_at_most_raw = 1;
constexpr bool leg_down(double raw) { return raw > down_above_raw; }
constexpr bool leg_in_transit(double raw) { return raw > up_at_most_raw && raw < down_above_raw; }

double left_raw() { return gear_vars.value<tok_left_gear_raw>(); }
double right_raw() { return gear_vars.value<tok_right_gear_raw>(); }
double nose_raw() { return gear_vars.value<tok_nose_gear_raw>(); }
double lever_raw() { return gear_vars.value<tok_gear_lever>(); }

double down_lamp(double leg_raw) {
  return lit(has_dc_power() && (leg_down(leg_raw) || gear_test_active == 1));
}

constexpr double frame_lever_down = 0, frame_lever_up = 1;

}  // namespace

constinit GaugeHeader gauge_gear =
    gauge_header("GEAR", gear_elements, 79, gear_rects, gear_callback);
constinit GaugeNames gauge_gear_names =
    gauge_names(gauge_gear, gear_element_names, gear_rect_names);

// Element callbacks.

double KV_CALL gear_lever_cb(Element*) {
  return lever_raw() == 0 ? frame_lever_up : frame_lever_down;
}

// The knob lights on the lever's side while a leg is in transit or the lamp
// test runs; dark without the DC bus or with a lever value below 0.
double KV_CALL gear_transit_cb(Element*) {
  const bool lights = leg_in_transit(left_raw()) || leg_in_transit(right_raw()) ||
                      leg_in_transit(nose_raw()) || gear_test_active == 1;
  if (!has_dc_power() || !lights) return -1;
  if (lever_raw() == 0) return frame_lever_up;
  if (lever_raw() > 0) return frame_lever_down;
  return -1;
}

double KV_CALL gear_left_lamp_cb(Element*) { return down_lamp(left_raw()); }
double KV_CALL gear_nose_lamp_cb(Element*) { return down_lamp(nose_raw()); }
double KV_CALL gear_right_lamp_cb(Element*) { return down_lamp(right_raw()); }

// Mouse functions.

// Starts the lamp test when idle; a press while it runs neither restarts nor
// extends it.
int32_t KV_CALL gear_test_click(const Point*, uint32_t) {
  if (gear_test_active == 0) {
    gear_test_start_ms = static_cast<double>(platform_clock_ms());
    gear_test_active = 1;
  }
  return 1;
}

// Pre-update steps, in the order gear_callback runs them.

namespace {

constexpr uint32_t test_length_ms = 5000;

// The elapsed time is the unsigned difference of two clock readings, so a test
// spanning the wrap of the clock ends on time. It runs unseen without power.
void gear_update_test() {
  if (gear_test_active == 1 &&
      clock_elapsed_ms(platform_clock_ms(), gear_test_start_ms) >= test_length_ms)
    gear_test_active = 0;
}

}  // namespace

void KV_CALL gear_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (!gauge_variables(gear_vars, service)) return;
  gear_update_test();
}
