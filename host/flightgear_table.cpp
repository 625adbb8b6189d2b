// The FlightGear link's mapping table: FlightGear's output fields in order,
// the host variables made of them, the host's input fields and the key events
// each carries. host/flightgear_table.h tells the columns; docs/flightgear.md
// shows the same table.
#include "host/flightgear_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "frame/key_events.h"
#include "frame/tokens.h"
#include "host/names.h"
#include "host/systems.h"
#include "host/variables.h"

namespace {

// Holds, as constant arrays, the fields FlightGear sends, the host variables made of them, the
// fields sent back and the key events that get no field, along with the packed-decimal conversions
// for frequencies and codes. One macro list yields both the field numbers and the field
// descriptions, so a row names a field by its position in the packet. Accessors hand the arrays
// out as spans, and the XML protocol files and the page's tables are printed from the same arrays.
// Reordering or adding an entry therefore changes the packet layout, and the stored XML and page
// have to be made anew.
constexpr double inf = std::numeric_limits<double>::infinity();

// FlightGear's output, in order: X(enum name, chunk name, property, type, format).
// The elapsed time comes first: the link reads it before anything else.
#define KV_FG_OUT_FIELDS(X)                                                                  \
  X(f_elapsed, "elapsed", "/sim/time/elapsed-sec", float_, "%.3f")                           \
  X(f_altitude_ft, "altitude", "/position/altitude-ft", float_, "%.2f")                      \
  X(f_ground_elev_m, "ground-elevation", "/position/ground-elev-m", float_, "%.2f")          \
  X(f_indicated_alt_ft, "indicated-altitude", "/instrumentation/altimeter/indicated-altitude-ft", float_, "%.2f") \
  X(f_baro_inhg, "altimeter-setting", "/instrumentation/altimeter/setting-inhg", float_, "%.3f") \
  X(f_ias_kt, "indicated-airspeed", "/instrumentation/airspeed-indicator/indicated-speed-kt", float_, "%.3f") \
  X(f_vs_fpm, "vertical-speed", "/instrumentation/vertical-speed-indicator/indicated-speed-fpm", float_, "%.2f") \
  X(f_groundspeed_kt, "ground-speed", "/velocities/groundspeed-kt", float_, "%.3f")         \
  X(f_pitch_deg, "pitch", "/orientation/pitch-deg", float_, "%.3f")                          \
  X(f_roll_deg, "bank", "/orientation/roll-deg", float_, "%.3f")                             \
  X(f_standby_pitch_deg, "standby-pitch", "/instrumentation/attitude-indicator/indicated-pitch-deg", float_, "%.3f") \
  X(f_heading_mag_deg, "heading", "/orientation/heading-magnetic-deg", float_, "%.3f")      \
  X(f_heading_true_deg, "true-heading", "/orientation/heading-deg", float_, "%.3f")         \
  X(f_slip, "slip-ball", "/instrumentation/slip-skid-ball/indicated-slip-skid", float_, "%.4f") \
  X(f_wow, "on-ground", "/gear/gear[1]/wow", bool_, "%d")                                    \
  X(f_gear0, "nose-gear", "/gear/gear[0]/position-norm", float_, "%.4f")                     \
  X(f_gear1, "left-gear", "/gear/gear[1]/position-norm", float_, "%.4f")                     \
  X(f_gear2, "right-gear", "/gear/gear[2]/position-norm", float_, "%.4f")                    \
  X(f_flaps_pos, "flap-position", "/surface-positions/flap-pos-norm", float_, "%.4f")        \
  X(f_fuel0, "fuel-left", "/consumables/fuel/tank[0]/level-lbs", float_, "%.2f")             \
  X(f_fuel1, "fuel-right", "/consumables/fuel/tank[1]/level-lbs", float_, "%.2f")            \
  X(f_e0_torque, "engine1-torque", "/engines/engine[0]/torque-pct", float_, "%.3f")          \
  X(f_e0_itt, "engine1-itt", "/engines/engine[0]/itt-degc", float_, "%.2f")                  \
  X(f_e0_n1, "engine1-n1", "/engines/engine[0]/n1", float_, "%.3f")                          \
  X(f_e0_prop, "engine1-prop-rpm", "/engines/engine[0]/prop-rpm", float_, "%.2f")            \
  X(f_e0_ff, "engine1-fuel-flow", "/engines/engine[0]/fuel-flow-pph", float_, "%.2f")        \
  X(f_e0_oilp, "engine1-oil-pressure", "/engines/engine[0]/oil-pressure-psi", float_, "%.3f") \
  X(f_e0_oilt, "engine1-oil-temperature", "/engines/engine[0]/oil-temperature-degc", float_, "%.3f") \
  X(f_e0_gen, "engine1-generator", "/engines/engine[0]/generator-online", bool_, "%d")       \
  X(f_e0_rpm, "engine1-rpm", "/engines/engine[0]/rpm", float_, "%.2f")                       \
  X(f_e1_torque, "engine2-torque", "/engines/engine[1]/torque-pct", float_, "%.3f")          \
  X(f_e1_itt, "engine2-itt", "/engines/engine[1]/itt-degc", float_, "%.2f")                  \
  X(f_e1_n1, "engine2-n1", "/engines/engine[1]/n1", float_, "%.3f")                          \
  X(f_e1_prop, "engine2-prop-rpm", "/engines/engine[1]/prop-rpm", float_, "%.2f")            \
  X(f_e1_ff, "engine2-fuel-flow", "/engines/engine[1]/fuel-flow-pph", float_, "%.2f")        \
  X(f_e1_oilp, "engine2-oil-pressure", "/engines/engine[1]/oil-pressure-psi", float_, "%.3f") \
  X(f_e1_oilt, "engine2-oil-temperature", "/engines/engine[1]/oil-temperature-degc", float_, "%.3f") \
  X(f_e1_gen, "engine2-generator", "/engines/engine[1]/generator-online", bool_, "%d")       \
  X(f_nav0_in_range, "nav1-in-range", "/instrumentation/nav[0]/in-range", bool_, "%d")       \
  X(f_nav0_loc, "nav1-localizer", "/instrumentation/nav[0]/nav-loc", bool_, "%d")            \
  X(f_nav0_defl, "nav1-deflection", "/instrumentation/nav[0]/heading-needle-deflection-norm", float_, "%.4f") \
  X(f_nav0_to, "nav1-to", "/instrumentation/nav[0]/to-flag", bool_, "%d")                    \
  X(f_nav0_from, "nav1-from", "/instrumentation/nav[0]/from-flag", bool_, "%d")              \
  X(f_nav0_gs_in_range, "glideslope-in-range", "/instrumentation/nav[0]/gs-in-range", bool_, "%d") \
  X(f_nav0_gs_defl, "glideslope-deflection", "/instrumentation/nav[0]/gs-needle-deflection-norm", float_, "%.4f") \
  X(f_nav0_course, "nav1-course", "/instrumentation/nav[0]/radials/selected-deg", float_, "%.2f") \
  X(f_nav0_mhz, "nav1-frequency", "/instrumentation/nav[0]/frequencies/selected-mhz", float_, "%.3f") \
  X(f_nav1_in_range, "nav2-in-range", "/instrumentation/nav[1]/in-range", bool_, "%d")       \
  X(f_nav1_loc, "nav2-localizer", "/instrumentation/nav[1]/nav-loc", bool_, "%d")            \
  X(f_nav1_mhz, "nav2-frequency", "/instrumentation/nav[1]/frequencies/selected-mhz", float_, "%.3f") \
  X(f_nav1_bearing, "nav2-bearing", "/instrumentation/nav[1]/heading-deg", float_, "%.2f")   \
  X(f_nav1_distance_m, "nav2-distance", "/instrumentation/nav[1]/nav-distance", float_, "%.1f") \
  X(f_dme_nm, "dme-distance", "/instrumentation/dme/indicated-distance-nm", float_, "%.3f")  \
  X(f_adf_bearing, "adf-bearing", "/instrumentation/adf[0]/indicated-bearing-deg", float_, "%.2f") \
  X(f_adf_khz, "adf-frequency", "/instrumentation/adf[0]/frequencies/selected-khz", float_, "%.1f") \
  X(f_com_mhz, "com-frequency", "/instrumentation/comm[0]/frequencies/selected-mhz", float_, "%.3f") \
  X(f_xpdr_code, "transponder-code", "/instrumentation/transponder/id-code", int_, "%d")     \
  X(f_marker_outer, "marker-outer", "/instrumentation/marker-beacon/outer", bool_, "%d")     \
  X(f_marker_middle, "marker-middle", "/instrumentation/marker-beacon/middle", bool_, "%d")  \
  X(f_marker_inner, "marker-inner", "/instrumentation/marker-beacon/inner", bool_, "%d")     \
  X(f_utc_hour, "utc-hour", "/sim/time/utc/hour", int_, "%d")                                \
  X(f_utc_minute, "utc-minute", "/sim/time/utc/minute", int_, "%d")                          \
  X(f_utc_second, "utc-second", "/sim/time/utc/second", int_, "%d")                          \
  X(f_brake_parking, "parking-brake", "/controls/gear/brake-parking", float_, "%.2f")        \
  X(f_gear_down, "gear-lever", "/controls/gear/gear-down", bool_, "%d")                      \
  X(f_gear_down_command, "gear-lever-c172p", "/controls/gear/gear-down-command", bool_, "%d") \
  X(f_flaps, "flap-lever", "/controls/flight/flaps", float_, "%.4f")                         \
  X(f_throttle0, "engine1-power-lever", "/controls/engines/engine[0]/throttle", float_, "%.4f") \
  X(f_throttle1, "engine2-power-lever", "/controls/engines/engine[1]/throttle", float_, "%.4f") \
  X(f_throttle_current, "power-lever-c172p", "/controls/engines/current-engine/throttle", float_, "%.4f") \
  X(f_condition0, "engine1-condition-lever", "/controls/engines/engine[0]/condition", float_, "%.4f") \
  X(f_condition1, "engine2-condition-lever", "/controls/engines/engine[1]/condition", float_, "%.4f") \
  X(f_mixture_current, "mixture-c172p", "/controls/engines/current-engine/mixture", float_, "%.4f") \
  X(f_landing_lights, "landing-lights", "/controls/lighting/landing-lights", bool_, "%d")    \
  X(f_taxi_light, "taxi-light", "/controls/lighting/taxi-light", bool_, "%d")                \
  X(f_beacon, "beacon", "/controls/lighting/beacon", bool_, "%d")                            \
  X(f_strobe, "strobe", "/controls/lighting/strobe", bool_, "%d")                            \
  X(f_nav_lights, "nav-lights", "/controls/lighting/nav-lights", bool_, "%d")                \
  X(f_wing_lights, "wing-lights", "/controls/lighting/wing-lights", bool_, "%d")             \
  X(f_elevator_trim, "pitch-trim", "/controls/flight/elevator-trim", float_, "%.4f")         \
  X(f_aileron_trim, "roll-trim", "/controls/flight/aileron-trim", float_, "%.4f")            \
  X(f_rudder_trim, "yaw-trim", "/controls/flight/rudder-trim", float_, "%.4f")               \
  X(f_heading_bug, "heading-bug", "/autopilot/settings/heading-bug-deg", float_, "%.2f")     \
  X(f_target_alt, "selected-altitude", "/autopilot/settings/target-altitude-ft", float_, "%.1f") \
  X(f_target_vs, "vertical-speed-target", "/autopilot/settings/vertical-speed-fpm", float_, "%.1f") \
  X(f_fd_pitch, "director-pitch", "/autopilot/internal/kvtwin/target-pitch-deg", float_, "%.3f") \
  X(f_fd_bank, "director-bank", "/autopilot/internal/kvtwin/target-roll-deg", float_, "%.3f")

// Numbers the fields from 0 in list order, so an enumerator is at once the field's place in the
// CSV line and its index in out_fields. Inserting a line in the list renumbers those after it,
// which the rows follow by name but a stored protocol file does not.
enum OutField : uint8_t {
#define KV_FG_ENUM(e, name, property, type, format) e,
  KV_FG_OUT_FIELDS(KV_FG_ENUM)
#undef KV_FG_ENUM
  out_field_count
};

// The second expansion of the same list: the type column becomes an FgType member, float_ giving
// FgType::float_. The format decides how many decimals survive the trip as text, so the elapsed
// time arrives in steps of a thousandth of a second.
constexpr FgField out_fields[] = {
#define KV_FG_FIELD(e, name, property, type, format) {name, property, FgType::type, format},
    KV_FG_OUT_FIELDS(KV_FG_FIELD)
#undef KV_FG_FIELD
};
// Both sides come from the list, so this holds until someone adds a field to the array or the enum
// by hand; then every later index would be off, and the build stops instead.
static_assert(sizeof out_fields / sizeof out_fields[0] == out_field_count);

// Row makers, as the rows read.
constexpr FgOutRow scaled(uint32_t token, OutField f, double factor, double offset = 0,
                          FgFor serves = FgFor::both, double low = -inf, double high = inf) {
  // The values are positional and must follow the member order of FgOutRow. The factor applies
  // before the offset: 100 °C with factor 1.8 and offset 491.67 gives 671.67. Without bounds the
  // limits are infinite, which the page's text takes as "no limits".
  return {token, f, FgFrom::scale, factor, offset, low, high, {0, 0}, serves, false};
}
// A factor of exactly 1 is also what makes the page say "as it is".
constexpr FgOutRow same(uint32_t token, OutField f) { return scaled(token, f, 1.0); }
constexpr FgOutRow flag(uint32_t token, OutField f) {
  // The 1 and 0 in the factor and offset places are fillers: a flag is 1 for a field that is not
  // 0, so a parking brake at 0.25 counts as set.
  return {token, f, FgFrom::flag, 1, 0, -inf, inf, {0, 0}, FgFor::both, false};
}
// The second and third fields default to f_elapsed, whose number is 0, so that 0 stands for "no
// further field". The elapsed time can therefore not serve as a row's second or third field.
constexpr FgOutRow made(uint32_t token, FgFrom from, OutField f, OutField a = f_elapsed,
                        OutField b = f_elapsed) {
  return {token, f, from, 1, 0, -inf, inf, {a, b}, FgFor::both, false};
}
// Works on a copy of the row and overwrites its aircraft with its own argument. The aircraft must
// be given to this call and not to the inner maker: control(scaled(..., FgFor::kvtwin)) would come
// out as serving both.
constexpr FgOutRow control(FgOutRow r, FgFor serves = FgFor::both) {
  r.control = true;
  r.serves = serves;
  return r;
}

// Host units: the token's role says each (frame/tokens.h).
constexpr double m_per_ft = 0.3048;
// 100 knots become 51.4444 metres a second.
constexpr double mps_per_kt = 0.514444;
// Used as a divisor on the way in: 1000 feet a minute become about 1300.65 raw.
constexpr double fpm_per_vs_raw = 0.76884375;
// Multiplies a normalised position on the way in and divides on the way out, so a lever at 0.5 is
// 8192 in the host and 0.5 again in the input packet.
constexpr double lever_full = 16384;  // levers, handles, gear legs, flaps and trims
constexpr double torque_raw_per_pct = 90;     // 9000 is 100 percent
constexpr double rankine_per_kelvin = 1.8;    // and 491.67 at 0 Celsius
// 55 psi reaches 16382, and 27.5 psi gives 8191. The row sets no bounds, so a higher pressure goes
// beyond 16382.
constexpr double oil_press_raw_per_psi = 16382.0 / 55.0;
// 140 °C reaches 16382, and 70 °C gives 8191; this row has no bounds either.
constexpr double oil_temp_raw_per_degc = 16382.0 / 140.0;
// A divisor for the tank level: 669.922 lb become 100 raw.
constexpr double fuel_lb_per_raw = 6.69922;
// A divisor: 1300 rpm become 100 raw. On the c172p the row takes the engine's rpm field in place
// of the propeller's, with the same division.
constexpr double prop_rpm_per_raw = 13;
constexpr double m_per_nm = 1852;
// Both the factor and the bound of the deviation: a needle at -0.5 gives -63.5, and one beyond
// full scale stays at 127 or -127.
constexpr double localizer_full = 127;    // full deflection, either side
// The row uses it negated as the factor, so a needle at 0.5 gives -59.5; the bounds stay in rising
// order, -119 to 119.
constexpr double glideslope_full = 119;
constexpr double slip_full = 127;
// A ball reading of 1 gives 63.5; a reading of 3 would give 190.5 and is held at 127.
constexpr double slip_per_ball = 63.5;    // FlightGear's ball reading of 2 is full deflection

// A row's place here carries no meaning, since it names its field. One field may feed several
// variables, as the flap position feeds two. One variable may have two rows, such as
// tok_gear_lever, but then each serves a different aircraft, so the rows never compete for it.
// Rows wrapped in control() are the levers, switches, radios and selectors that the host takes
// over once commanding starts; a reading wrapped by mistake would stop following FlightGear at
// that moment.
constexpr FgOutRow out_rows[] = {
    scaled(tok_altitude_m, f_altitude_ft, m_per_ft),
    scaled(tok_ground_elevation_256th_m, f_ground_elev_m, 256),
    same(tok_indicated_altitude_ft, f_indicated_alt_ft),
    control(same(tok_baro_setting, f_baro_inhg)),
    same(tok_indicated_airspeed_kt, f_ias_kt),
    scaled(tok_vertical_speed_raw, f_vs_fpm, 1 / fpm_per_vs_raw),
    scaled(tok_ground_speed_mps, f_groundspeed_kt, mps_per_kt),
    same(tok_pitch_deg, f_pitch_deg),
    same(tok_bank_deg, f_roll_deg),
    made(tok_bank_360_deg, FgFrom::wrap360, f_roll_deg),
    // The standby attitude is the aircraft's vacuum attitude indicator, with
    // its gyro's spin-up after a start.
    same(tok_standby_pitch_deg, f_standby_pitch_deg),
    made(tok_heading_deg, FgFrom::wrap360, f_heading_mag_deg),
    made(tok_tooltip_heading_deg, FgFrom::wrap360, f_heading_mag_deg),
    scaled(tok_slip_ball_raw, f_slip, slip_per_ball, 0, FgFor::both, -slip_full, slip_full),
    flag(tok_on_ground, f_wow),
    scaled(tok_nose_gear_raw, f_gear0, lever_full),
    scaled(tok_left_gear_raw, f_gear1, lever_full),
    scaled(tok_right_gear_raw, f_gear2, lever_full),
    scaled(tok_flap_position_raw, f_flaps_pos, lever_full),
    scaled(tok_flap_extension_raw, f_flaps_pos, lever_full),
    scaled(tok_engine1_fuel_quantity_raw, f_fuel0, 1 / fuel_lb_per_raw),
    scaled(tok_engine2_fuel_quantity_raw, f_fuel1, 1 / fuel_lb_per_raw),
    scaled(tok_engine1_torque_raw, f_e0_torque, torque_raw_per_pct),
    scaled(tok_engine1_turbine_temp_rankine, f_e0_itt, rankine_per_kelvin, 491.67),
    same(tok_engine1_rpm_pct, f_e0_n1),
    scaled(tok_engine1_prop_rpm_raw, f_e0_prop, 1 / prop_rpm_per_raw, 0, FgFor::kvtwin),
    scaled(tok_engine1_prop_rpm_raw, f_e0_rpm, 1 / prop_rpm_per_raw, 0, FgFor::c172p),
    same(tok_engine1_fuel_flow_raw, f_e0_ff),
    scaled(tok_engine1_oil_press_raw, f_e0_oilp, oil_press_raw_per_psi),
    scaled(tok_engine1_oil_temp_raw, f_e0_oilt, oil_temp_raw_per_degc),
    flag(tok_engine1_generator_on, f_e0_gen),
    scaled(tok_engine2_torque_raw, f_e1_torque, torque_raw_per_pct),
    scaled(tok_engine2_turbine_temp_rankine, f_e1_itt, rankine_per_kelvin, 491.67),
    same(tok_engine2_rpm_pct, f_e1_n1),
    scaled(tok_engine2_prop_rpm_raw, f_e1_prop, 1 / prop_rpm_per_raw),
    same(tok_engine2_fuel_flow_raw, f_e1_ff),
    scaled(tok_engine2_oil_press_raw, f_e1_oilp, oil_press_raw_per_psi),
    scaled(tok_engine2_oil_temp_raw, f_e1_oilt, oil_temp_raw_per_degc),
    flag(tok_engine2_generator_on, f_e1_gen),
    made(tok_nav1_flags, FgFrom::nav_flags, f_nav0_in_range, f_nav0_loc),
    scaled(tok_nav1_deviation_raw, f_nav0_defl, localizer_full, 0, FgFor::both, -localizer_full,
           localizer_full),
    made(tok_nav1_to_from, FgFrom::to_from, f_nav0_to, f_nav0_from),
    flag(tok_glideslope_received, f_nav0_gs_in_range),
    // FlightGear's needle rises while the aircraft is below the slope.
    scaled(tok_glideslope_deviation_raw, f_nav0_gs_defl, -glideslope_full, 0, FgFor::both,
           -glideslope_full, glideslope_full),
    control(same(tok_nav1_course_deg, f_nav0_course)),
    control(made(tok_left_nav_mhz_bcd, FgFrom::mhz_bcd, f_nav0_mhz)),
    made(tok_nav2_flags, FgFrom::nav_flags, f_nav1_in_range, f_nav1_loc),
    control(made(tok_right_nav_mhz_bcd, FgFrom::mhz_bcd, f_nav1_mhz)),
    made(tok_double_bar_bearing_deg, FgFrom::bearing, f_nav1_bearing, f_heading_true_deg),
    scaled(tok_nav2_dme_nm, f_nav1_distance_m, 1 / m_per_nm),
    same(tok_nav1_dme_nm, f_dme_nm),
    made(tok_single_bar_bearing_deg, FgFrom::wrap360, f_adf_bearing),
    control(made(tok_adf_khz_bcd, FgFrom::khz_bcd, f_adf_khz)),
    control(made(tok_adf_tenths_bcd, FgFrom::khz_tenths_bcd, f_adf_khz)),
    control(made(tok_com_mhz_bcd, FgFrom::mhz_bcd, f_com_mhz)),
    control(made(tok_transponder_code_bcd, FgFrom::code_bcd, f_xpdr_code)),
    made(tok_marker_beacon, FgFrom::marker, f_marker_outer, f_marker_middle, f_marker_inner),
    same(tok_clock_hour, f_utc_hour),
    same(tok_clock_minute, f_utc_minute),
    same(tok_clock_second, f_utc_second),
    flag(tok_parking_brake_set, f_brake_parking),
    control(flag(tok_gear_lever, f_gear_down), FgFor::kvtwin),
    control(flag(tok_gear_lever, f_gear_down_command), FgFor::c172p),
    control(scaled(tok_flap_handle_raw, f_flaps, lever_full)),
    control(scaled(tok_engine1_power_lever_raw, f_throttle0, lever_full), FgFor::kvtwin),
    control(scaled(tok_engine1_power_lever_raw, f_throttle_current, lever_full), FgFor::c172p),
    control(scaled(tok_engine2_power_lever_raw, f_throttle1, lever_full), FgFor::kvtwin),
    control(scaled(tok_engine1_condition_lever_raw, f_condition0, lever_full), FgFor::kvtwin),
    control(scaled(tok_engine1_condition_lever_raw, f_mixture_current, lever_full), FgFor::c172p),
    control(scaled(tok_engine2_condition_lever_raw, f_condition1, lever_full), FgFor::kvtwin),
    control(flag(tok_landing_lights_on, f_landing_lights)),
    control(flag(tok_taxi_lights_on, f_taxi_light)),
    control(flag(tok_beacon_lights_on, f_beacon)),
    control(flag(tok_strobe_lights_on, f_strobe)),
    control(flag(tok_nav_lights_on, f_nav_lights)),
    control(flag(tok_wing_lights_on, f_wing_lights)),
    control(scaled(tok_pitch_trim_raw, f_elevator_trim, lever_full)),
    control(scaled(tok_roll_trim_raw, f_aileron_trim, lever_full)),
    control(scaled(tok_yaw_trim_raw, f_rudder_trim, lever_full)),
    control(made(tok_heading_bug_deg, FgFrom::wrap360, f_heading_bug)),
    control(same(tok_selected_altitude_ft, f_target_alt)),
    control(same(tok_vs_target_fpm, f_target_vs)),
    // The flight director's bars: the pitch and bank the kvtwin's autopilot
    // computes for its modes, flying them or not (passive).
    scaled(tok_fd_pitch_cmd_deg, f_fd_pitch, 1, 0, FgFor::kvtwin),
    scaled(tok_fd_bank_cmd_deg, f_fd_bank, 1, 0, FgFor::kvtwin),
};

// The host's input packet, in order.
constexpr FgInRow in_row(FgField field, FgTo to, uint32_t token, std::initializer_list<uint32_t> events,
                         FgFor serves = FgFor::both, double factor = 1, double low = -inf,
                         double high = inf, int index = 0) {
  // Takes its values by position, so they must follow the member order of FgInRow. The event slots
  // start at 0, and a slot left at 0 marks the end of the list for readers.
  FgInRow r{field, to, token, factor, low, high, index, serves, {0, 0, 0, 0}};
  int i = 0;
  // There is no bounds check, but in_rows is constexpr, so a row with more events than the array
  // holds fails to compile instead of writing past it.
  for (uint32_t e : events) r.events[i++] = e;
  return r;
}
// Derives the format from the type, so a row cannot pair a bool with %f: floats get %f, strings
// %s, and both bools and ints %d. The input protocol file leaves these formats out.
constexpr FgField chunk(const char* name, const char* property, FgType type) {
  return {name, property, type, type == FgType::float_ ? "%f" : type == FgType::string_ ? "%s" : "%d"};
}
constexpr FgType t_bool = FgType::bool_, t_float = FgType::float_, t_int = FgType::int_,
                 t_string = FgType::string_;

// The order here is the order of the fields in the command packet. A token of 0 marks a value that
// no single variable gives, such as a starter or an autopilot lock. The index depends on the
// conversion: for a starter or ignition it is the engine, 0 or 1, and for a frequency 1 asks for
// the extra 5 kHz. A key event may stand in several rows, as the engine start does for starter and
// ignition. Roll and yaw trim have no events, so their changes show in the variables alone.
constexpr FgInRow in_rows[] = {
    in_row(chunk("gear-lever", "/controls/gear/gear-down", t_bool), FgTo::positive, tok_gear_lever,
           {key_gear_lever_toggle}, FgFor::kvtwin),
    in_row(chunk("gear-lever-c172p", "/controls/gear/gear-down-command", t_bool), FgTo::positive, tok_gear_lever,
           {key_gear_lever_toggle}, FgFor::c172p),
    in_row(chunk("flap-lever", "/controls/flight/flaps", t_float), FgTo::scale, tok_flap_handle_raw,
           {key_flaps_extend_step, key_flaps_retract_step}, FgFor::both, 1 / lever_full, 0, 1),
    in_row(chunk("engine1-power-lever", "/controls/engines/engine[0]/throttle", t_float), FgTo::scale,
           tok_engine1_power_lever_raw, {key_engine1_power_idle}, FgFor::kvtwin, 1 / lever_full, 0, 1),
    in_row(chunk("engine2-power-lever", "/controls/engines/engine[1]/throttle", t_float), FgTo::scale,
           tok_engine2_power_lever_raw, {key_engine2_power_idle}, FgFor::kvtwin, 1 / lever_full, 0, 1),
    in_row(chunk("power-lever-c172p", "/controls/engines/current-engine/throttle", t_float), FgTo::scale,
           tok_engine1_power_lever_raw, {key_engine1_power_idle}, FgFor::c172p, 1 / lever_full, 0, 1),
    in_row(chunk("engine1-condition-lever", "/controls/engines/engine[0]/condition", t_float), FgTo::scale,
           tok_engine1_condition_lever_raw,
           {key_engine1_condition_inc, key_engine1_condition_dec, key_engine1_condition_set},
           FgFor::kvtwin, 1 / lever_full, 0, 1),
    in_row(chunk("engine2-condition-lever", "/controls/engines/engine[1]/condition", t_float), FgTo::scale,
           tok_engine2_condition_lever_raw,
           {key_engine2_condition_inc, key_engine2_condition_dec, key_engine2_condition_set},
           FgFor::kvtwin, 1 / lever_full, 0, 1),
    in_row(chunk("mixture-c172p", "/controls/engines/current-engine/mixture", t_float), FgTo::scale,
           tok_engine1_condition_lever_raw,
           {key_engine1_condition_inc, key_engine1_condition_dec, key_engine1_condition_set},
           FgFor::c172p, 1 / lever_full, 0, 1),
    in_row(chunk("engine1-starter", "/controls/engines/engine[0]/starter", t_bool), FgTo::starter, 0,
           {key_engine1_start}, FgFor::kvtwin, 1, -inf, inf, 0),
    in_row(chunk("engine2-starter", "/controls/engines/engine[1]/starter", t_bool), FgTo::starter, 0,
           {key_engine2_start}, FgFor::kvtwin, 1, -inf, inf, 1),
    in_row(chunk("engine1-ignition", "/controls/engines/engine[0]/ignition", t_bool), FgTo::ignition,
           tok_engine1_ignition_on, {key_engine1_start}, FgFor::kvtwin, 1, -inf, inf, 0),
    in_row(chunk("engine2-ignition", "/controls/engines/engine[1]/ignition", t_bool), FgTo::ignition,
           tok_engine2_ignition_on, {key_engine2_start}, FgFor::kvtwin, 1, -inf, inf, 1),
    in_row(chunk("landing-lights", "/controls/lighting/landing-lights", t_bool), FgTo::flag,
           tok_landing_lights_on, {key_landing_lights_set}),
    in_row(chunk("taxi-light", "/controls/lighting/taxi-light", t_bool), FgTo::flag, tok_taxi_lights_on,
           {key_taxi_lights_set}),
    in_row(chunk("beacon", "/controls/lighting/beacon", t_bool), FgTo::flag, tok_beacon_lights_on,
           {key_beacon_lights_toggle}),
    in_row(chunk("strobe", "/controls/lighting/strobe", t_bool), FgTo::flag, tok_strobe_lights_on,
           {key_strobe_lights_set}),
    in_row(chunk("nav-lights", "/controls/lighting/nav-lights", t_bool), FgTo::flag, tok_nav_lights_on,
           {key_nav_lights_set}),
    in_row(chunk("wing-lights", "/controls/lighting/wing-lights", t_bool), FgTo::flag, tok_wing_lights_on,
           {key_wing_lights_toggle}),
    in_row(chunk("pitch-trim", "/controls/flight/elevator-trim", t_float), FgTo::scale, tok_pitch_trim_raw,
           {key_trim_wheel_up, key_trim_wheel_down}, FgFor::both, 1 / lever_full, -1, 1),
    in_row(chunk("roll-trim", "/controls/flight/aileron-trim", t_float), FgTo::scale, tok_roll_trim_raw, {},
           FgFor::both, 1 / lever_full, -1, 1),
    in_row(chunk("yaw-trim", "/controls/flight/rudder-trim", t_float), FgTo::scale, tok_yaw_trim_raw, {},
           FgFor::both, 1 / lever_full, -1, 1),
    in_row(chunk("altimeter-setting", "/instrumentation/altimeter/setting-inhg", t_float), FgTo::scale,
           tok_baro_setting, {key_baro_setting_inc, key_baro_setting_dec}),
    in_row(chunk("com-frequency", "/instrumentation/comm[0]/frequencies/selected-mhz", t_float), FgTo::mhz,
           tok_com_mhz_bcd,
           {key_com_mhz_dec, key_com_mhz_inc, key_com_fraction_dec, key_com_fraction_inc},
           FgFor::both, 1, -inf, inf, 1),
    in_row(chunk("nav1-frequency", "/instrumentation/nav[0]/frequencies/selected-mhz", t_float), FgTo::mhz,
           tok_left_nav_mhz_bcd,
           {key_left_nav_mhz_dec, key_left_nav_mhz_inc, key_left_nav_fraction_dec,
            key_left_nav_fraction_inc}),
    in_row(chunk("nav2-frequency", "/instrumentation/nav[1]/frequencies/selected-mhz", t_float), FgTo::mhz,
           tok_right_nav_mhz_bcd,
           {key_right_nav_mhz_dec, key_right_nav_mhz_inc, key_right_nav_fraction_dec,
            key_right_nav_fraction_inc}),
    in_row(chunk("nav1-course", "/instrumentation/nav[0]/radials/selected-deg", t_float), FgTo::scale,
           tok_nav1_course_deg, {key_nav1_course_dec, key_nav1_course_inc}),
    in_row(chunk("adf-frequency", "/instrumentation/adf[0]/frequencies/selected-khz", t_float),
           FgTo::adf_khz, tok_adf_khz_bcd,
           {key_adf_hundreds_inc, key_adf_tens_inc, key_adf_units_inc, key_adf_tenths_inc}),
    in_row(chunk("transponder-code", "/instrumentation/transponder/id-code", t_int), FgTo::code,
           tok_transponder_code_bcd,
           {key_transponder_digit1_inc, key_transponder_digit2_inc, key_transponder_digit3_inc,
            key_transponder_digit4_inc}),
    in_row(chunk("heading-bug", "/autopilot/settings/heading-bug-deg", t_float), FgTo::scale,
           tok_heading_bug_deg, {key_heading_bug_inc, key_heading_bug_dec}),
    in_row(chunk("selected-altitude", "/autopilot/settings/target-altitude-ft", t_float), FgTo::scale,
           tok_selected_altitude_ft,
           {key_selected_altitude_inc, key_selected_altitude_dec, key_selected_altitude_set_ft}),
    in_row(chunk("vertical-speed-target", "/autopilot/settings/vertical-speed-fpm", t_float), FgTo::scale,
           tok_vs_target_fpm, {key_vs_target_set_fpm}),
    in_row(chunk("heading-lock", "/autopilot/locks/heading", t_string), FgTo::heading_lock, 0,
           {key_heading_mode, key_nav_mode, key_approach_mode}, FgFor::kvtwin),
    in_row(chunk("altitude-lock", "/autopilot/locks/altitude", t_string), FgTo::altitude_lock, 0,
           {key_altitude_hold, key_autopilot_engage}, FgFor::kvtwin),
    in_row(chunk("director-only", "/autopilot/locks/passive-mode", t_bool), FgTo::passive, 0,
           {key_autopilot_engage}, FgFor::kvtwin),
    in_row(chunk("yaw-damper", "/autopilot/locks/yaw-damper", t_bool), FgTo::flag, tok_yaw_damper_engaged,
           {key_yaw_damper_engage}, FgFor::kvtwin),
    in_row(chunk("autopilot-roll-c172p", "/autopilot/KAP140/locks/roll-axis", t_bool), FgTo::ap_engaged, 0,
           {key_autopilot_engage}, FgFor::c172p),
    in_row(chunk("autopilot-pitch-c172p", "/autopilot/KAP140/locks/pitch-axis", t_bool), FgTo::ap_engaged, 0,
           {key_autopilot_engage}, FgFor::c172p),
    in_row(chunk("heading-hold-c172p", "/autopilot/KAP140/locks/hdg-hold", t_bool), FgTo::ap_lateral,
           tok_heading_mode_engaged, {key_heading_mode}, FgFor::c172p),
    in_row(chunk("nav-hold-c172p", "/autopilot/KAP140/locks/nav-hold", t_bool), FgTo::ap_lateral,
           tok_nav_mode_engaged, {key_nav_mode}, FgFor::c172p),
    in_row(chunk("approach-hold-c172p", "/autopilot/KAP140/locks/apr-hold", t_bool), FgTo::ap_lateral,
           tok_approach_mode_engaged, {key_approach_mode}, FgFor::c172p),
    in_row(chunk("altitude-hold-c172p", "/autopilot/KAP140/locks/alt-hold", t_bool), FgTo::ap_lateral,
           tok_altitude_hold_engaged, {key_altitude_hold}, FgFor::c172p),
    // The c172p's key switch: its rules read the starter there.
    in_row(chunk("starter-c172p", "/controls/switches/starter", t_bool), FgTo::starter, 0,
           {key_engine1_start}, FgFor::c172p, 1, -inf, inf, 0),
};

// Key events for which nothing is sent. The text is printed as the reason in the page's last
// table, so an event that gains an input row should leave this list.
constexpr FgKeptEvent kept_events[] = {
    {key_ann_code_79, "an annunciator signal: the module's own"},
    {key_clock_knob_dec, "the clock's knob: the host's own action"},
    {key_clock_knob_inc, "the clock's knob: the host's own action"},
    {key_ann_code_done, "an annunciator signal: the module's own"},
    {key_ann_code_70_75, "an annunciator signal: the module's own"},
    {key_ohb_button, "the OHB button: the host's own action"},
    {key_keep_on, "the glareshield's kept state: the systems model's"},
    {key_both_low_level, "a report of the engine logic"},
    {key_flight_director, "the flight director bars: the systems model's switch"},
    {key_nav_source_toggle, "the NAV/GPS source: the systems model's"},
    {key_nav_lights_follow, "follows each navigation light change; the light's own event did it"},
    {key_main_door_toggle, "the main door: the systems model's"},
};

}  // namespace

bool fg_serves(FgFor f, FlightGearAircraft a) {
  // True when both comparisons agree: a c172p row asked for the c172p gives false == false, and
  // asked for the kvtwin gives false == true. This relies on there being two aircraft; a third
  // would be served the c172p's rows.
  return f == FgFor::both || (f == FgFor::kvtwin) == (a == FlightGearAircraft::kvtwin);
}

// The spans point at constant arrays that live as long as the program, so callers may keep them.
// This one is indexed by OutField, the number a row's field member holds.
std::span<const FgField> flightgear_out_fields() { return out_fields; }
std::span<const FgOutRow> flightgear_out_rows() { return out_rows; }
std::span<const FgInRow> flightgear_in_rows() { return in_rows; }
std::span<const FgKeptEvent> flightgear_kept_events() { return kept_events; }
// The enumerator after the last field equals the number of fields, and so the number of values a
// FlightGear packet must have.
size_t flightgear_output_fields() { return out_field_count; }
// Counts the rows for both aircraft, since the packet has the same layout whichever one is flown.
size_t flightgear_input_fields() { return sizeof in_rows / sizeof in_rows[0]; }

// Packed decimals

namespace {

// Puts the lowest decimal digit into the lowest four bits: 1897 becomes 0x1897. Digits beyond the
// asked number are dropped, so 12345 in four digits becomes 0x2345; callers limit the value first.
uint32_t to_bcd(uint32_t n, int digits) {
  uint32_t out = 0;
  for (int i = 0; i < digits; ++i, n /= 10) out |= (n % 10) << (4 * i);
  return out;
}
uint32_t from_bcd(uint32_t bcd, int digits) {
  // The scale runs 1, 10, 100 as each group of four bits is shifted out.
  uint32_t out = 0, scale = 1;
  // A group of bits above 9 is no decimal digit and counts as 9, so 0x12A4 reads as 1294 and one
  // bad digit cannot carry into the next.
  for (int i = 0; i < digits; ++i, bcd >>= 4, scale *= 10) out += std::min(bcd & 0xF, 9u) * scale;
  return out;
}
// A double held to [0, high] and rounded, or 0 for no number.
uint32_t counts(double v, double high) {
  // NaN and both infinities give 0, as do zero and negative values, because rounding or converting
  // them to an unsigned number would have no defined result.
  if (!std::isfinite(v) || v <= 0) return 0;
  // The limit applies before rounding, so a huge input cannot overflow the integer. Rounding
  // matters too: 118.975 times 1000 may land a hair under 118975, and cutting it off would lose a
  // kHz.
  return static_cast<uint32_t>(std::lround(std::min(v, high)));
}

}  // namespace

uint32_t fg_mhz_to_bcd(double mhz) {
  // Tens of kHz past 100 MHz: 118.975 is 1897 (the 5 kHz is the last digit's).
  uint32_t khz = counts(mhz * 1000.0, 199999);
  // Four digits cannot express less than 100 MHz, since the leading 1 is implied. The subtraction
  // below is unsigned and would wrap around without this return.
  if (khz < 100000) return 0;
  // The limit of 199999 kHz keeps the result within four digits: 99999 / 10 is 9999. The division
  // cuts off, so 118.975 MHz goes from 18975 to 1897, and the odd 5 kHz are left for fg_bcd_to_mhz
  // to restore.
  return to_bcd((khz - 100000) / 10, 4);
}

double fg_bcd_to_mhz(uint32_t bcd, bool quarter) {
  // 0x1897 is read back as 1897, in tens of kHz past 100 MHz. A variable still at 0 therefore
  // yields 100 MHz and not 0.
  uint32_t tens = from_bcd(bcd, 4);
  double khz = 100000.0 + tens * 10.0;
  uint32_t last = tens % 10;
  // In 25 kHz steps the kHz end in 00, 25, 50 or 75, so a last digit of 2 or 7 shows that 5 kHz
  // were cut off: 1897 gives 118970, then 118975. Without quarter the same digits stay at 118.970.
  if (quarter && (last == 2 || last == 7)) khz += 5;
  return khz / 1000.0;
}

// The code is a decimal number whose digits are the code's: 1200 becomes 0x1200. Anything above
// 9999 is held at 9999, and a negative or non-finite value becomes 0x0000.
uint32_t fg_code_to_bcd(double code) { return to_bcd(counts(code, 9999), 4); }
// Returns a double holding the decimal reading, so 0x1200 gives 1200 and not 4608.
double fg_bcd_to_code(uint32_t bcd) { return from_bcd(bcd, 4); }

// The protocol files

std::string flightgear_protocol_xml(bool output) {
  std::string s =
      "<?xml version=\"1.0\"?>\n"
      "<!-- The KALVER panel's link: made from host/flightgear_table.cpp, kept equal to it by\n"
      "     a unit test. docs/flightgear.md tells how to use it. -->\n"
      "<PropertyList>\n"
      " <generic>\n";
  // The direction is FlightGear's: its output is what the host receives, and its input is what the
  // host sends.
  s += output ? "  <output>\n" : "  <input>\n";
  // These separators must agree with the packet text on the host's side: one line a packet, with
  // commas between the values.
  s += "   <binary_mode>false</binary_mode>\n"
       "   <line_separator>newline</line_separator>\n"
       "   <var_separator>,</var_separator>\n";
  // The names are FlightGear's words for the types. The switch has no default, which lets a
  // compiler warn of an added member without a case; the return after it only closes the path for
  // a value outside the enum.
  auto type = [](FgType t) {
    switch (t) {
      case FgType::float_: return "float";
      case FgType::bool_: return "bool";
      case FgType::int_: return "int";
      case FgType::string_: return "string";
    }
    return "float";
  };
  // Within this function the lambda hides the row helper of the same name. It appends to s through
  // a reference, so the order of calls is the order in the file. Names and properties go in
  // unescaped and so must hold no & or < character.
  auto chunk = [&](const FgField& f, bool with_format) {
    s += "   <chunk>\n    <name>";
    s += f.name;
    s += "</name>\n    <type>";
    s += type(f.type);
    s += "</type>\n";
    // An output chunk needs the format because FlightGear prints the value with it; an input chunk
    // goes without.
    if (with_format) {
      s += "    <format>";
      s += f.format;
      s += "</format>\n";
    }
    s += "    <node>";
    s += f.property;
    s += "</node>\n   </chunk>\n";
  };
  // The file takes its order straight from the arrays, as the packets must. Rows for either
  // aircraft are written without a filter, so one pair of files serves both.
  if (output)
    for (const FgField& f : out_fields) chunk(f, true);
  else
    for (const FgInRow& r : in_rows) chunk(r.field, false);
  // Closes the element opened above, so this choice has to stay the same as the one at the
  // opening.
  s += output ? "  </output>\n" : "  </input>\n";
  s += " </generic>\n</PropertyList>\n";
  return s;
}

// The page's table

namespace {

std::string num(double v) {
  char b[40];
  // Ten significant digits without trailing zeros: 16384 stays "16384", and 1/16384 becomes
  // "6.103515625e-05". out_conversion compares the lengths of such texts.
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

std::string token_name(uint32_t token) {
  const TokenInfo* t = find_token(token);
  // A token unknown to the host's name table shows as "?" on the page, so a bad row is visible
  // there and the printing goes on.
  return t ? std::string("`") + t->name + "`" : "?";
}

// Indexes the array without a check, so it must be given a field number. An unused second field is
// 0 and would print as the elapsed time; callers pass r.other just for conversions that have one.
std::string field_name(uint8_t f) { return std::string("`") + out_fields[f].name + "`"; }

const char* serves_text(FgFor f) {
  return f == FgFor::both ? "both" : f == FgFor::kvtwin ? "kvtwin" : "c172p";
}

// Puts a row's conversion into words and computes no value. When a conversion changes its
// behaviour, its text here has to change with it.
std::string out_conversion(const FgOutRow& r) {
  switch (r.from) {
    case FgFrom::scale: {
      // A factor that is one over a short number reads as a division.
      std::string times = num(r.factor), over = num(1 / r.factor);
      // The shorter text wins: a factor of 1/13 prints as 0.07692307692 against 13 and so reads "÷
      // 13", while 16384 against 6.103515625e-05 reads "× 16384". On equal length it stays a
      // multiplication.
      std::string s = r.factor == 1                  ? "as it is"
                      : over.size() < times.size() ? "÷ " + over
                                                     : "× " + times;
      // The temperature rows come out as "× 1.8 + 491.67".
      if (r.offset != 0) s += " + " + num(r.offset);
      // Only the lower bound is tested, so bounds must come in pairs; a row with just an upper one
      // would be printed as if it had none.
      if (std::isfinite(r.low)) s += ", held within " + num(r.low) + " to " + num(r.high);
      return s;
    }
    case FgFrom::flag: return "1 when not 0, else 0";
    case FgFrom::wrap360: return "wrapped into 0 to 360";
    case FgFrom::mhz_bcd: return "MHz as four packed digits, the leading 1 implied";
    case FgFrom::khz_bcd: return "kHz: the four whole digits, packed";
    case FgFrom::khz_tenths_bcd: return "kHz: the tenths digit, packed";
    case FgFrom::code_bcd: return "the code's four digits, packed";
    // The row's own field is the TO flag and its second the FROM flag, so swapping the two in the
    // row would turn the indication round.
    case FgFrom::to_from: return "1 TO, 2 FROM (" + field_name(r.other[0]) + "), else 0";
    case FgFrom::nav_flags:
      // The two parts add up to 0x87 when a localizer is in range.
      return "0x07 while in range, 0x80 more on a localizer (" + field_name(r.other[0]) + ")";
    // The station's bearing less the aircraft's true heading: a bearing of 10 at a heading of 350
    // gives -340, which wraps to 20 degrees right of the nose.
    case FgFrom::bearing: return "less " + field_name(r.other[0]) + ", wrapped into 0 to 360";
    case FgFrom::marker:
      // The row's own field is the outer marker, followed by the middle and the inner, so their
      // order in the row decides which number each one gets.
      return "1 outer, 2 middle (" + field_name(r.other[0]) + "), 3 inner (" +
             field_name(r.other[1]) + "), else 0";
  }
  return "";
}

std::string in_conversion(const FgInRow& r) {
  switch (r.to) {
    case FgTo::scale: {
      std::string s = token_name(r.token);
      // Unlike the output side, this prints the factor as it is, so a lever row reads "×
      // 6.103515625e-05" for a division by 16384.
      if (r.factor != 1) s += " × " + num(r.factor);
      if (std::isfinite(r.low)) s += ", held within " + num(r.low) + " to " + num(r.high);
      return s;
    }
    case FgTo::flag: return "1 while " + token_name(r.token) + " is not 0";
    // Differs from the flag above for negative values: a variable at -1 counts as 1 there and as 0
    // here.
    case FgTo::positive: return "1 while " + token_name(r.token) + " is above 0";
    case FgTo::mhz:
      // The com row sets index 1 and the nav rows leave it at 0, so the odd 5 kHz are described
      // for the com radio alone.
      return token_name(r.token) + " as MHz" + (r.index == 1 ? " (a last digit of 2 or 7 is 5 kHz more)" : "");
    // The names are written out because the value needs two variables while a row holds one token:
    // the whole kHz and the tenths digit.
    case FgTo::adf_khz: return "`adf_khz_bcd` and `adf_tenths_bcd` as kHz";
    case FgTo::code: return token_name(r.token) + " as the decimal code";
    case FgTo::starter:
      // The index counts engines from 0 and the text from 1. The value comes from a key event
      // heard between packets, not from a variable, which is why these rows have no token.
      return std::string("1 while engine ") + (r.index == 0 ? "1" : "2") +
             "'s start event came since the last packet";
    case FgTo::ignition: return "the starter's, or 1 while " + token_name(r.token) + " is above 0";
    case FgTo::heading_lock:
      // The modes are listed in order of precedence: navigation or approach comes before heading,
      // because the property holds one lock name at a time.
      return "`nav1-hold` with `nav_mode_engaged` or `approach_mode_engaged`, `dg-heading-hold` with "
             "`heading_mode_engaged`, else empty";
    // Vertical speed hold stands for the autopilot being engaged without altitude hold, so no
    // vertical speed mode variable is named.
    case FgTo::altitude_lock:
      return "`altitude-hold` with `altitude_hold_engaged`, `vertical-speed-hold` with "
             "`autopilot_engaged` alone, else empty";
    // The inverse of the engaged state: with the autopilot off, the kvtwin's autopilot still
    // computes the director's bars but does not fly them.
    case FgTo::passive: return "1 while `autopilot_engaged` is 0: the director alone";
    case FgTo::ap_engaged: return "1 while `autopilot_engaged`";
    // Also used for the c172p's altitude hold, despite the name. Both conditions must hold, so a
    // mode selected with the autopilot off is sent as 0.
    case FgTo::ap_lateral: return "1 while `autopilot_engaged` and " + token_name(r.token);
  }
  return "";
}

// Repeats the words of the protocol writer's own lambda, so a new type needs a case in both
// places.
const char* type_text(FgType t) {
  switch (t) {
    case FgType::float_: return "float";
    case FgType::bool_: return "bool";
    case FgType::int_: return "int";
    case FgType::string_: return "string";
  }
  return "";
}

}  // namespace

std::string flightgear_table_markdown() {
  // Four tables follow one another: the output fields, the input fields, the variables no packet
  // carries, and the key events nothing is sent for. The result depends on the constant arrays and
  // the host's name tables alone, so it can be compared with the stored page.
  std::string s;
  s += "**FlightGear to the host** (kalver-out.xml, one field a chunk in this order). A row marked "
       "*control* is the cockpit's own control: the host variable follows it until commands start, "
       "then the host's value is sent instead.\n\n"
       "| # | Field | FlightGear property | Type | Host variable | Conversion | Aircraft |\n"
       "|---|---|---|---|---|---|---|\n";
  // Goes by field and not by row, so that the lines keep the packet's order. A field with two
  // rows, such as the flap position, gets two lines under the same number.
  for (size_t i = 0; i < out_field_count; ++i) {
    const FgField& f = out_fields[i];
    // The columns that lines of one field share. The page counts from 1, so field 0, the elapsed
    // time, is shown as 1.
    std::string start = "| " + std::to_string(i + 1) + " | `" + f.name + "` | `" + f.property + "` | " +
                        type_text(f.type) + " | ";
    bool any = false;
    for (const FgOutRow& r : out_rows) {
      // Matches a row's main field only; a field that appears just as a second or third one is
      // dealt with after the loop.
      if (r.field != i) continue;
      s += start + token_name(r.token) + (r.control ? " (control)" : "") + " | " + out_conversion(r) +
           " | " + serves_text(r.serves) + " |\n";
      any = true;
    }
    // A field without a row of its own still gets a line, or the numbering on the page would have
    // gaps.
    if (!any) {
      bool used = false;
      // True for fields such as the true heading, which is only subtracted from a bearing. Unused
      // places hold 0 and so match the elapsed time as well, which is why that field is told apart
      // first below.
      for (const FgOutRow& r : out_rows) used = used || r.other[0] == i || r.other[1] == i;
      // The 6 s are written out here and must be changed together with
      // FlightGearLink::commands_after_sec.
      s += start + (i == f_elapsed ? "none: packets at 0 are passed over, commands wait for 6 s"
                                   : used ? "none: read with another field"
                                          : "none") +
           " | | both |\n";
    }
  }
  // Says what a field carries for the aircraft it does not serve: the packet keeps its full
  // length, so such a field is still filled.
  s += "\n**The host to FlightGear** (kalver-in.xml, one field a chunk in this order). A field of "
       "the other aircraft carries the same value, an autopilot field none (empty or 0).\n\n"
       "| # | Field | FlightGear property | Type | Made from | Key events | Aircraft |\n"
       "|---|---|---|---|---|---|---|\n";
  int n = 0;
  for (const FgInRow& r : in_rows) {
    std::string events;
    for (uint32_t e : r.events) {
      // The first 0 ends the list, since in_row fills the slots from the front.
      if (e == 0) break;
      const KeyEventInfo* k = find_key_event(e);
      // The comma goes before each name but the first, so an empty list stays empty and is shown
      // as "none" below.
      events += (events.empty() ? "" : ", ") + std::string("`") + (k ? k->name : "?") + "`";
    }
    // The number is raised before it is printed, so the first field is 1, as in the table above.
    s += "| " + std::to_string(++n) + " | `" + r.field.name + "` | `" + r.field.property + "` | " +
         type_text(r.field.type) + " | " + in_conversion(r) + " | " + (events.empty() ? "none" : events) +
         " | " + serves_text(r.serves) + " |\n";
  }
  s += "\n**Host variables FlightGear does not carry**: the host's systems model moves them when it "
       "is on, else they keep the value a `var` line or the side panel gave them.\n\n"
       "| Token | Name | Left to |\n|---|---|---|\n";
  for (const TokenInfo& t : host_tokens()) {
    // A variable counts as carried when either packet has a row for it, whichever aircraft the row
    // serves.
    bool carried = false;
    for (const FgOutRow& r : out_rows) carried = carried || r.token == t.token;
    // An ap_lateral row does not count, because it sends the mode only while the autopilot is
    // engaged and so does not carry the variable's own state. The kvtwin's lock rows have token 0
    // and match no mode variable either, so the modes are listed for both aircraft alike.
    for (const FgInRow& r : in_rows) carried = carried || (r.token == t.token && r.to != FgTo::ap_lateral);
    if (carried) continue;
    char hex[16];
    // At least four hex digits with leading zeros, so 0x14d appears as 0x014d and the column lines
    // up.
    std::snprintf(hex, sizeof hex, "0x%04x", t.token);
    // Asks the systems model itself which variables it moves, so this column follows a change
    // there without an edit here.
    s += std::string("| ") + hex + " | `" + t.name + "` | " +
         (systems_moves(t.token) ? "the systems model" : "its own value") + " |\n";
  }
  s += "\n**Key events with no FlightGear property**: the systems model answers those it has a row "
       "for; nothing is sent for them.\n\n| Event | Name | Why |\n|---|---|---|\n";
  for (const FgKeptEvent& k : kept_events) {
    // The event's name comes from the host's own table and falls back to "?" when it has none, as
    // the token names do.
    const KeyEventInfo* e = find_key_event(k.event);
    char hex[16];
    // Five hex digits here, one more than for the tokens above.
    std::snprintf(hex, sizeof hex, "0x%05x", k.event);
    s += std::string("| ") + hex + " | `" + (e ? e->name : "?") + "` | " + k.why + " |\n";
  }
  return s;
}
