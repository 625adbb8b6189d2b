// The systems model's table: one row per key event the panel sends or names
// in a mouse rectangle (frame/key_events.h), sorted by event number, saying
// which host variable the event changes and how. docs/host-systems.md shows
// it; a unit test keeps the page, the key-event list and the module's
// rectangles and sends in step with it.
#include <limits>

#include "frame/key_events.h"
#include "frame/tokens.h"
#include "host/systems.h"
#include "host/systems_models.h"

namespace {

// Passed as low and high by the one row whose value has no limit, the tok_vs_target_fpm one.
constexpr double unbounded = std::numeric_limits<double>::infinity();

// The row kinds, as the rows below read.
constexpr Effect nothing(const char* note) {
  // Only the note is filled in. Kind, token and the other fields keep Effect's defaults, so the
  // row names no host variable and the note says why.
  Effect e;
  e.note = note;
  return e;
}
// The value written is fixed in the row and travels in amount. The from field keeps its default,
// where set_value and set_flag name another source.
constexpr Effect set_to(uint32_t token, double value) {
  Effect e;
  e.kind = EffectKind::set;
  e.token = token;
  e.amount = value;
  return e;
}
// Unlike set_to, the row holds no value, just the bounds low and high for one that comes from
// elsewhere. The power lever rows give -16384 to 16384, the selected altitude row 0 to 50000.
constexpr Effect set_value(uint32_t token, double low, double high) {
  Effect e;
  e.kind = EffectKind::set;
  e.token = token;
  e.from = SetFrom::value;
  e.low = low;
  e.high = high;
  return e;
}
// As set_value, but with SetFrom::flag and no bounds: the light rows use it, since their variables
// are on or off.
constexpr Effect set_flag(uint32_t token) {
  Effect e;
  e.kind = EffectKind::set;
  e.token = token;
  e.from = SetFrom::flag;
  return e;
}
// The token is enough here, as the new state depends on the old one and not on a number in the
// row.
constexpr Effect toggle(uint32_t token) {
  Effect e;
  e.kind = EffectKind::toggle;
  e.token = token;
  return e;
}
// The sign of amount gives the direction, so an inc row and its dec row differ in that sign alone.
// The ends argument says what happens at low and high: the course and heading rows wrap within 0
// to 360, the altitude, baro, trim and condition rows stop at the limit.
constexpr Effect step(uint32_t token, double amount, double low, double high, Ends ends) {
  Effect e;
  e.kind = EffectKind::step;
  e.token = token;
  e.amount = amount;
  e.low = low;
  e.high = high;
  e.ends = ends;
  return e;
}
// The token is taken from the band, so a row cannot name one radio's limits and another's
// variable. The band is kept by address and must outlive the table, which the namespace-scope
// constants below do. Amount is in the band's own counts: 1000 is 1 MHz for COM and NAV but 100
// kHz for the ADF.
constexpr Effect digits(const PackedBand& band, double amount, int digit = 0) {
  Effect e;
  e.kind = EffectKind::digits;
  e.token = band.token;
  e.band = &band;
  e.amount = amount;
  e.index = digit;
  return e;
}
// For a variable that a model moves. Amount tells the model the direction where there is one: the
// flap rows pass 1 and -1, the gear row leaves it at 0 because its event toggles.
constexpr Effect ramp(uint32_t token, const NamedModel& m, double amount = 0) {
  Effect e;
  e.kind = EffectKind::ramp;
  e.token = token;
  e.model = &m;
  e.amount = amount;
  return e;
}
// A named model's event: `action` and `index` say which (the model reads them).
constexpr Effect model(const NamedModel& m, uint32_t token, double action, int index,
                       const char* note) {
  // The action travels in amount, a double, so an action number here has the same field as a
  // step's size. What it means depends on the model the row points at.
  Effect e;
  e.kind = EffectKind::model;
  e.token = token;
  e.model = &m;
  e.amount = action;
  e.index = index;
  e.note = note;
  return e;
}
// The token alone tells the autopilot rows apart; action and index are 0 in all of them.
constexpr Effect mode(uint32_t token) { return model(autopilot_model, token, 0, 0, ""); }
// Action 0 of the engines model, with the engine counted from 0. Token 0 stands for no variable of
// its own.
constexpr Effect starter(int engine) {
  return model(engines_model, 0, 0, engine, "the starter turns until the next frame");
}
// Action 1 of the engines model, which is what separates it from starter for the same engine
// index.
constexpr Effect fuel_control(int engine) {
  return model(engines_model, 0, 1, engine,
               "cuts the engine's fuel for a value of 0 or less, opens it for one above 0; the "
               "lever stays where it is");
}

// The radios and the transponder (counts: kHz for NAV and COM, tenths of a
// kHz for the ADF).
constexpr PackedBand com_band = {PackedBand::mhz, "COM", tok_com_mhz_bcd, 0, true,
                                 118000, 136975, 25};
// Limits and spacing are in kHz: 108.00 to 117.95 MHz in steps of 50 kHz. The fraction rows below
// use the same 50, so a new spacing has to be changed in both places.
constexpr PackedBand left_nav_band = {PackedBand::mhz, "left NAV", tok_left_nav_mhz_bcd, 0,
                                      false, 108000, 117950, 50};
// The same limits as the left radio, but a token of its own, so the two tune independently.
constexpr PackedBand right_nav_band = {PackedBand::mhz, "right NAV", tok_right_nav_mhz_bcd, 0,
                                       false, 108000, 117950, 50};
// The frequency is split over two variables, whole kHz and tenths. The limits are in tenths: 1000
// to 17999 is 100.0 to 1799.9 kHz.
constexpr PackedBand adf_band = {PackedBand::khz_tenths, "ADF", tok_adf_khz_bcd,
                                 tok_adf_tenths_bcd, false, 1000, 17999, 1};
// The limits here are those of one digit, 0 to 7, not of the whole code, because transponder codes
// are written in octal digits.
constexpr PackedBand transponder = {PackedBand::code, "transponder", tok_transponder_code_bcd, 0,
                                    false, 0, 7, 1};

// The raw reading at the end of a lever's travel. Power levers and trim run from minus this to
// plus this, condition levers from 0.
constexpr double full_travel = 16384;
constexpr double condition_step = 4096;  // a quarter of the condition lever's travel
// From neutral it takes 64 events to reach one end, since 64 * 256 = 16384.
constexpr double trim_step = 256;        // 1/64 of full trim
// Shared by the step rows and the set row of the selected altitude, so both ways of changing it
// have the same ceiling.
constexpr double highest_selected_ft = 50000;

// The order is that of the event numbers, not of the subjects, so rows for one device lie apart:
// the ADF tenths row is the last one, far from the other ADF rows. A new row goes where its number
// puts it. Transponder digits are counted from the right, so digit 1, the leftmost, has index 3.
constexpr EffectRow rows[] = {
    {key_gear_lever_toggle, ramp(tok_gear_lever, gear_legs_model)},
    {key_autopilot_engage, mode(tok_autopilot_engaged)},
    {key_ann_code_79, nothing("a signal of the annunciator panel; the host keeps nothing for it")},
    {key_com_mhz_dec, digits(com_band, -1000)},
    {key_com_mhz_inc, digits(com_band, 1000)},
    {key_com_fraction_dec, digits(com_band, -25)},
    {key_com_fraction_inc, digits(com_band, 25)},
    {key_left_nav_mhz_dec, digits(left_nav_band, -1000)},
    {key_left_nav_mhz_inc, digits(left_nav_band, 1000)},
    {key_left_nav_fraction_dec, digits(left_nav_band, -50)},
    {key_left_nav_fraction_inc, digits(left_nav_band, 50)},
    {key_right_nav_mhz_dec, digits(right_nav_band, -1000)},
    {key_right_nav_mhz_inc, digits(right_nav_band, 1000)},
    {key_right_nav_fraction_dec, digits(right_nav_band, -50)},
    {key_right_nav_fraction_inc, digits(right_nav_band, 50)},
    {key_adf_hundreds_inc, digits(adf_band, 1000)},
    {key_adf_tens_inc, digits(adf_band, 100)},
    {key_adf_units_inc, digits(adf_band, 10)},
    {key_transponder_digit1_inc, digits(transponder, 1, 3)},
    {key_transponder_digit2_inc, digits(transponder, 1, 2)},
    {key_transponder_digit3_inc, digits(transponder, 1, 1)},
    {key_transponder_digit4_inc, digits(transponder, 1, 0)},
    {key_clock_knob_dec, nothing("the host's own clock setting; the model leaves the clock alone")},
    {key_clock_knob_inc, nothing("the host's own clock setting; the model leaves the clock alone")},
    {key_nav1_course_dec, step(tok_nav1_course_deg, -1, 0, 360, Ends::wrap)},
    {key_nav1_course_inc, step(tok_nav1_course_deg, 1, 0, 360, Ends::wrap)},
    {key_ann_code_done, nothing("a signal of the annunciator panel; the host keeps nothing for it")},
    {key_ann_code_70_75, nothing("a signal of the annunciator panel; the host keeps nothing for it")},
    {key_approach_mode, mode(tok_approach_mode_engaged)},
    {key_nav_mode, mode(tok_nav_mode_engaged)},
    {key_flaps_extend_step, ramp(tok_flap_handle_raw, flaps_model, 1)},
    {key_flaps_retract_step, ramp(tok_flap_handle_raw, flaps_model, -1)},
    {key_yaw_damper_engage, mode(tok_yaw_damper_engaged)},
    {key_heading_mode, mode(tok_heading_mode_engaged)},
    {key_altitude_hold, mode(tok_altitude_hold_engaged)},
    {key_engine1_power_idle, set_value(tok_engine1_power_lever_raw, -full_travel, full_travel)},
    {key_engine2_power_idle, set_value(tok_engine2_power_lever_raw, -full_travel, full_travel)},
    {key_heading_bug_inc, step(tok_heading_bug_deg, 1, 0, 360, Ends::wrap)},
    {key_heading_bug_dec, step(tok_heading_bug_deg, -1, 0, 360, Ends::wrap)},
    {key_baro_setting_inc, step(tok_baro_setting, 0.01, 28, 31, Ends::limit)},
    {key_baro_setting_dec, step(tok_baro_setting, -0.01, 28, 31, Ends::limit)},
    {key_selected_altitude_inc, step(tok_selected_altitude_ft, 100, 0, highest_selected_ft, Ends::limit)},
    {key_selected_altitude_dec, step(tok_selected_altitude_ft, -100, 0, highest_selected_ft, Ends::limit)},
    {key_trim_wheel_up, step(tok_pitch_trim_raw, trim_step, -full_travel, full_travel, Ends::limit)},
    {key_trim_wheel_down, step(tok_pitch_trim_raw, -trim_step, -full_travel, full_travel, Ends::limit)},
    {key_ohb_button, nothing("the host's own action; the model changes nothing")},
    {key_engine1_condition_set, fuel_control(0)},
    {key_engine2_condition_set, fuel_control(1)},
    {key_engine1_start, starter(0)},
    {key_engine2_start, starter(1)},
    {key_engine1_condition_inc, step(tok_engine1_condition_lever_raw, condition_step, 0, full_travel, Ends::limit)},
    {key_engine1_condition_dec, step(tok_engine1_condition_lever_raw, -condition_step, 0, full_travel, Ends::limit)},
    {key_engine2_condition_inc, step(tok_engine2_condition_lever_raw, condition_step, 0, full_travel, Ends::limit)},
    {key_engine2_condition_dec, step(tok_engine2_condition_lever_raw, -condition_step, 0, full_travel, Ends::limit)},
    {key_vs_target_set_fpm, set_value(tok_vs_target_fpm, -unbounded, unbounded)},
    {key_strobe_lights_set, set_flag(tok_strobe_lights_on)},
    {key_nav_lights_set, set_flag(tok_nav_lights_on)},
    {key_landing_lights_set, set_flag(tok_landing_lights_on)},
    {key_keep_on, set_to(tok_keep_on_state, 1)},
    {key_selected_altitude_set_ft, set_value(tok_selected_altitude_ft, 0, highest_selected_ft)},
    {key_both_low_level, nothing("a report of the engine logic; the host keeps nothing for it")},
    {key_beacon_lights_toggle, toggle(tok_beacon_lights_on)},
    {key_taxi_lights_set, set_flag(tok_taxi_lights_on)},
    {key_flight_director, toggle(tok_flight_director_on)},
    {key_nav_source_toggle, toggle(tok_nav_source_gps)},
    {key_wing_lights_toggle, toggle(tok_wing_lights_on)},
    {key_nav_lights_follow, nothing("follows each navigation light change; the light's own event did it")},
    {key_main_door_toggle, toggle(tok_main_door_open)},
    {key_adf_tenths_inc, digits(adf_band, 1)},
};

// Holds the four models the rows point at, by the same addresses. A row that brings in a further
// model needs its entry here too for systems_models to list it.
constexpr const NamedModel* models[] = {&gear_legs_model, &flaps_model, &engines_model,
                                        &autopilot_model};

}  // namespace

// A view of the constant table, not a copy; it stays valid as long as the program runs.
std::span<const EffectRow> systems_effects() { return rows; }
std::span<const NamedModel* const> systems_models() { return models; }
