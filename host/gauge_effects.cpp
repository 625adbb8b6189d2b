// The effects of each gauge's code that its records do not show
// (host/gauge_effects.h). Catalogue order; empty lists are left out.
#include "host/gauge_effects.h"

#include <array>
#include <cstdint>

#include "frame/key_events.h"

namespace {

using List = std::span<const char* const>;
// The size is written by hand at each list. A count below the number of names does not compile; a
// count above it does, and fills the tail with null pointers, so change the number together with
// the list.
template <size_t N>
using Names = std::array<const char*, N>;
// As for Names, except that a count set too high leaves zeros at the end, which would be listed as
// key event 0.
template <size_t N>
using Keys = std::array<uint32_t, N>;

// OH: the electrical system, the start selectors, the lights and the chimes.
constexpr Keys<3> oh_sends = {key_engine1_start, key_engine2_start, key_wing_lights_toggle};
constexpr Names<4> oh_voices = {"fan", "dc_gen", "ap_warn", "cs"};
// dc_bus_powered and avionics_powered are written by this gauge alone; the other gauges that list
// them do so as reads, so renaming either means changing those lists too.
constexpr Names<26> oh_writes = {
    "dc_bus_powered", "avionics_powered", "ext_power_sw",   "ext_power_available",
    "nav_light_sw",   "landing_light_sw", "beacon_sw",      "strobe_sw",
    "taxi_light_sw",  "l_bat_sw",         "r_bat_sw",       "l_avion_sw",
    "ess_avion_sw",   "r_avion_sw",       "inverter_sel",   "start_l_sel",
    "start_r_sel",    "start_l_timing",   "start_r_timing", "start_time_ms",
    "dc_source_live", "wing_light_sw",    "wing_light_prev", "seat_belt_sw",
    "seat_belt_chime_armed", "ap_warn_armed"};

// GS: the altitude alerter, the decision height and the climb profiles.
constexpr Keys<2> gs_sends = {key_selected_altitude_set_ft, key_keep_on};
constexpr Names<1> gs_voices = {"alt"};
// dh_alert, dh_alert_start_ms and climb_mode are in pfd_writes as well: two gauges set them, and a
// change to their meaning in one must hold in the other.
constexpr Names<6> gs_writes = {"decision_height", "dh_alert",        "dh_alert_start_ms",
                                "climb_mode",      "alt_alert_within", "alt_alert_armed"};
// vs_mode_active is written by the PFD. A name stands in a gauge's reads only when it is absent
// from its writes, so a value that is both read and written belongs in the writes alone.
constexpr Names<2> gs_reads = {"avionics_powered", "vs_mode_active"};

constexpr Keys<1> pfd_sends = {key_vs_target_set_fpm};
constexpr Names<9> pfd_writes = {"dh_alert",    "dh_alert_start_ms", "vs_mode_active",
                                 "climb_mode",  "radio_altitude_ft", "speed_ref_kt",
                                 "dh_inhibit",  "dh_blink_on",       "pfd_vor_scale_shown"};
// decision_height is set by GS. dh_alert is not repeated here because it is already in pfd_writes.
constexpr Names<2> pfd_reads = {"avionics_powered", "decision_height"};

constexpr Names<2> asi_writes = {"speed_ref_kt", "asi_bug_kt"};
constexpr Names<3> nd_writes = {"hdg_bug_side", "nd_course_angle", "tas_kt"};

// Shared by ten rows of the table, from ASI to RDO. A gauge that starts to read a second name
// needs a list of its own, since a name added here would appear on all ten.
constexpr Names<1> avionics = {"avionics_powered"};
constexpr Names<1> dc_bus = {"dc_bus_powered"};

constexpr Keys<3> ann_sends = {key_ann_code_79, key_ann_code_70_75, key_ann_code_done};
constexpr Names<4> ann_reads = {"dc_bus_powered", "avionics_powered", "ext_power_sw",
                                "ext_power_available"};

// gear_test_active is read by VGEAR; gear_test_start_ms is in no other list.
constexpr Names<2> gear_writes = {"gear_test_active", "gear_test_start_ms"};

constexpr Names<6> gpws_voices = {"pullup",       "too_low_terrain", "too_low_gear",
                                  "too_low_flap", "sink_rate",       "glide_slope"};
constexpr Names<9> gpws_writes = {
    "gpws_gs_alert",      "gpws_warning_lamp",      "gpws_gs_inhibited",
    "gpws_test_running",  "gpws_test_start_ms",     "gpws_test_phase",
    "gpws_test_terrain_lamp", "gpws_test_gs_voiced", "gpws_test_pullup_voiced"};
// radio_altitude_ft is written by the PFD, so this gauge works from the value that one last left.
constexpr Names<2> gpws_reads = {"avionics_powered", "radio_altitude_ft"};

constexpr Names<1> tcas_voices = {"tcas"};
constexpr Names<3> tcas_writes = {"tcas_mode", "tcas_test_phase", "tcas_test_start_ms"};

// tcas_mode and tcas_test_phase are written by TCAS; this gauge follows them and writes no state
// of its own.
constexpr Names<3> vs_reads = {"avionics_powered", "tcas_mode", "tcas_test_phase"};

constexpr Names<13> satt_writes = {
    "satt_gyro_flag",           "satt_pitch_topple_started", "satt_bank_topple_started",
    "satt_pitch_topple_start_ms", "satt_bank_topple_start_ms", "satt_pitch_drift",
    "satt_bank_drift",          "satt_pitch_erect_started",  "satt_bank_erect_started",
    "satt_pitch_erect_start_ms", "satt_bank_erect_start_ms", "satt_pitch_erected",
    "satt_bank_erected"};

constexpr Names<2> clk_writes = {"clk_chrono_state", "clk_chrono_value"};

constexpr Keys<6> rpm1_sends = {key_both_low_level,        key_main_door_toggle,
                                 key_engine1_condition_set, key_engine2_condition_set,
                                 key_engine1_power_idle,    key_engine2_power_idle};
constexpr Names<3> rpm1_writes = {"engine1_rpm_low", "both_low_level", "main_door_state"};
// engine2_rpm_low is the one name RPM2 writes. RPM1 sets engine1_rpm_low itself, so that name is
// among its writes and not here.
constexpr Names<1> rpm1_reads = {"engine2_rpm_low"};
constexpr Names<1> rpm2_writes = {"engine2_rpm_low"};

// RPM1 sends the same two events, and a logged KeyEvent does not name its gauge, so the log alone
// cannot tell which of the two sent one.
constexpr Keys<2> pwr_sends = {key_engine1_power_idle, key_engine2_power_idle};
constexpr Names<4> pwr_writes = {"cond1_anim_state", "cond1_start_ms", "cond2_anim_state",
                                 "cond2_start_ms"};

// dh_alert is set by both GS and the PFD.
constexpr Names<2> dhl_reads = {"avionics_powered", "dh_alert"};
constexpr Names<2> vgear_reads = {"dc_bus_powered", "gear_test_active"};

constexpr Keys<6> ldg_sends = {key_landing_lights_set, key_nav_lights_set,
                                key_nav_lights_follow,  key_beacon_lights_toggle,
                                key_strobe_lights_set,  key_taxi_lights_set};
constexpr Names<6> ldg_writes = {"lights_adopted", "landing_light_prev", "nav_light_prev",
                                 "beacon_prev",    "strobe_prev",        "taxi_light_prev"};
// OH writes all five switches. TAXI, NAVL, BEC and STR each write one of them too, while
// landing_light_sw is written by OH alone.
constexpr Names<6> ldg_reads = {"dc_bus_powered", "landing_light_sw", "nav_light_sw",
                                "beacon_sw",      "strobe_sw",        "taxi_light_sw"};

constexpr Names<1> taxi_sw = {"taxi_light_sw"};
constexpr Names<1> nav_sw = {"nav_light_sw"};
constexpr Names<1> beacon = {"beacon_sw"};
constexpr Names<1> strobe = {"strobe_sw"};

// Named empty lists let each row spell out all five fields, so a gauge without voices or keys says
// so in its place.
constexpr List none{};
constexpr std::span<const uint32_t> no_keys{};

// The voices, writes and reads have one type, so two lists put in each other's place still
// compile: keep to the field order of GaugeEffects. A gauge with nothing to list keeps its row,
// which is how a lookup tells it from an unknown name.
constexpr GaugeEffects table[] = {
    {"OH", oh_sends, oh_voices, oh_writes, none},
    {"GS", gs_sends, gs_voices, gs_writes, gs_reads},
    {"PFD", pfd_sends, none, pfd_writes, pfd_reads},
    {"ASI", no_keys, none, asi_writes, avionics},
    {"ND", no_keys, none, nd_writes, avionics},
    {"ANN", ann_sends, none, none, ann_reads},
    {"IND", no_keys, none, none, dc_bus},
    {"GEAR", no_keys, none, gear_writes, dc_bus},
    {"GPWS", no_keys, gpws_voices, gpws_writes, gpws_reads},
    {"GOP", no_keys, none, none, none},
    {"CLK", no_keys, none, clk_writes, none},
    {"RMI", no_keys, none, none, avionics},
    {"NAV", no_keys, none, none, avionics},
    {"TCAS", no_keys, tcas_voices, tcas_writes, avionics},
    {"VS", no_keys, none, none, vs_reads},
    {"ALT", no_keys, none, none, avionics},
    {"SALT", no_keys, none, none, none},
    {"SATT", no_keys, none, satt_writes, avionics},
    {"SASI", no_keys, none, none, none},
    {"TRQ1", no_keys, none, none, none},
    {"TRQ2", no_keys, none, none, none},
    {"TGT1", no_keys, none, none, avionics},
    {"TGT2", no_keys, none, none, avionics},
    {"RPM1", rpm1_sends, none, rpm1_writes, rpm1_reads},
    {"RPM2", no_keys, none, rpm2_writes, none},
    {"PROP1", no_keys, none, none, none},
    {"PROP2", no_keys, none, none, none},
    {"FF1", no_keys, none, none, none},
    {"FF2", no_keys, none, none, none},
    {"FQ1", no_keys, none, none, none},
    {"FQ2", no_keys, none, none, none},
    {"OIL1", no_keys, none, none, none},
    {"OIL2", no_keys, none, none, none},
    {"POIL1", no_keys, none, none, none},
    {"POIL2", no_keys, none, none, none},
    {"CTRS", no_keys, none, none, none},
    {"FLAP", no_keys, none, none, none},
    {"SLIP", no_keys, none, none, none},
    {"RDO", no_keys, none, none, avionics},
    {"PWR", pwr_sends, none, pwr_writes, none},
    {"OHB", no_keys, none, none, none},
    {"DHL", no_keys, none, none, dhl_reads},
    {"VGEAR", no_keys, none, none, vgear_reads},
    {"GPS", no_keys, none, none, none},
    {"LDG", ldg_sends, none, ldg_writes, ldg_reads},
    {"TAXI", no_keys, none, taxi_sw, none},
    {"NAVL", no_keys, none, nav_sw, none},
    {"BEC", no_keys, none, beacon, none},
    {"STR", no_keys, none, strobe, none},
};

}  // namespace

// The span views a constant table with static storage, so it and pointers to its rows stay valid
// for the whole run.
std::span<const GaugeEffects> gauge_effects() { return table; }

// Scans the rows and compares text, not pointers, with case and length counting: "RPM1" finds its
// row, while "rpm1" and "RPM" find none.
const GaugeEffects* find_gauge_effects(std::string_view gauge) {
  for (const GaugeEffects& g : table)
    if (gauge == g.gauge) return &g;
  // Reached only for a name without a row; GOP, whose lists are all empty, still returns its row.
  return nullptr;
}
