// The host's systems model against the panel: a row for every key event the
// module sends or its rectangles name, the page's table the same as the
// model's, the packed-decimal steps, and the timed models on the host clock
// (the stories the panel shows are scenarios: tests/scenarios/systems_*.scn).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "frame/key_events.h"
#include "frame/tokens.h"
#include "host/host.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/systems.h"
#include "host/systems_models.h"
#include "host/variables.h"

namespace {

std::string hex(uint32_t e) {
  // The longest result, 0xffffffff, takes 11 bytes with its terminator.
  char b[16];
  std::snprintf(b, sizeof b, "0x%x", e);
  return b;
}

// Checks the table and the key event list against each other in both directions: the first loop
// wants each row's event in the list, the second wants a row for each event of the list. In
// between, each kind of effect must carry the fields it works with.
TEST(SystemsTable, OneRowForEachKeyEventOfTheList) {
  auto rows = systems_effects();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(hex(rows[i].event));
    if (i > 0) {
      // Strictly less, so a duplicate event fails here as well as one out of order.
      EXPECT_LT(rows[i - 1].event, rows[i].event) << "not above the row before";
    }
    EXPECT_NE(find_key_event(rows[i].event), nullptr) << "a row for an event the list lacks";
    // Compares addresses: the lookup has to return this very row, not an equal one elsewhere.
    EXPECT_EQ(find_effect(rows[i].event), &rows[i]);
    const Effect& e = rows[i].effect;
    if (e.kind == EffectKind::none) {
      EXPECT_STRNE(e.note, "") << "say why nothing happens";
    }
    if (e.kind == EffectKind::set || e.kind == EffectKind::toggle || e.kind == EffectKind::step ||
        e.kind == EffectKind::ramp) {
      EXPECT_NE(find_token(e.token), nullptr) << "a variable of the host's table";
    }
    if (e.kind == EffectKind::ramp || e.kind == EffectKind::model) {
      EXPECT_NE(e.model, nullptr);
    }
    if (e.kind == EffectKind::digits) {
      EXPECT_NE(e.band, nullptr);
    }
    EXPECT_FALSE(describe_effect(e).empty());
  }
  for (const KeyEventInfo& k : key_events())
    EXPECT_NE(find_effect(k.event), nullptr) << hex(k.event) << " key_" << k.name << " has no row";
  // An event outside the table must give null, not a neighbouring row.
  EXPECT_EQ(find_effect(0x10000), nullptr);
}

// Every key event a rectangle of the catalogue names, every key_ constant the
// gauges' sources name (what the module sends, directly or from its tables),
// and every event the module sends while each rectangle is clicked in turn
// with the model on, has a row.
TEST(SystemsTable, TheModulesRectanglesAndSendsHaveRows) {
  Host host(KV_MODULE_PATH, false);
  std::set<uint32_t> named;
  LoadedModule& m = host.module();
  for (int i = 0; i < m.gauge_count(); ++i)
    for (MouseRect* r : child_rects(m.linkage().gauges[i]))
      if (r->key_event != 0) named.insert(r->key_event);
  // The lower bound keeps the loop below from passing on an empty set, should the walk over the
  // gauges find no rectangles. The counts of `sent` and `seen` are checked for the same reason.
  EXPECT_GT(named.size(), 40u);
  for (uint32_t e : named) EXPECT_NE(find_effect(e), nullptr) << "a rectangle names " << hex(e);

  std::set<std::string> sent;
  for (const auto& f :
       std::filesystem::recursive_directory_iterator(std::string(KV_SOURCE_DIR) + "/gauges")) {
    if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
    std::ifstream in(f.path());
    std::stringstream text;
    text << in.rdbuf();
    // Each identifier key_NAME whose NAME is a key event's.
    const std::string s = text.str();
    auto word = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    for (std::size_t i = s.find("key_"); i != std::string::npos; i = s.find("key_", i + 1)) {
      // A match inside a longer identifier, as in monkey_x, is not a constant's start; the search
      // goes on from the next character.
      if (i > 0 && word(s[i - 1])) continue;
      std::size_t end = i + 4;
      while (end < s.size() && word(s[end])) ++end;
      // For key_nav_mode at i = 0, end is 12, so 8 characters from position 4 are taken: nav_mode.
      const std::string name = s.substr(i + 4, end - i - 4);
      // Text that only begins with key_ and names no event is dropped here, so the scan needs no
      // knowledge of C++ syntax or comments.
      if (find_key_event_named(name) != nullptr) sent.insert(name);
    }
  }
  EXPECT_GT(sent.size(), 50u);
  for (const std::string& name : sent)
    EXPECT_NE(find_effect(find_key_event_named(name)->event), nullptr) << "the module sends key_" << name;

  // The model goes on before the gauges are installed and clicked, so that each click meets the
  // state earlier clicks left, and the module can take branches it would not take with everything
  // at rest.
  enable_systems(host);
  host.install_all();
  host.frame();
  for (auto& g : host.gauges()) {
    auto rects = child_rects(g.header);
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
      host.click(g.header->name, i, 1, 1);
      // Each click gets its own 50 ms and frame, so the module runs between one click and the
      // next.
      host.advance_clock(50);
      host.frame();
    }
  }
  // Another 20 s of host clock (200 frames of 100 ms) picks up events the module sends some time
  // after a click.
  for (int i = 0; i < 200; ++i) {
    host.advance_clock(100);
    host.frame();
  }
  std::set<uint32_t> seen;
  for (const KeyEvent& k : host.key_events()) seen.insert(k.event);
  EXPECT_GT(seen.size(), 40u);
  for (uint32_t e : seen) EXPECT_NE(find_effect(e), nullptr) << "the module sent " << hex(e);
}

TEST(SystemsTable, ThePageShowsTheTable) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/docs/host-systems.md");
  ASSERT_TRUE(in) << "cannot open docs/host-systems.md";
  std::stringstream all;
  all << in.rdbuf();
  const std::string page = all.str();
  // The newline belongs to the marker, so the compared text starts at the first character of the
  // next line.
  const std::string open = "<!-- the table: systems_table_markdown() -->\n";
  const std::string close = "<!-- end of the table -->";
  auto a = page.find(open);
  auto b = page.find(close);
  ASSERT_NE(a, std::string::npos) << "no opening marker";
  ASSERT_NE(b, std::string::npos) << "no closing marker";
  // Everything between the two markers is compared character for character, so a change to the
  // table has to be pasted into the page, spaces and line ends included. On a mismatch the message
  // prints the text to paste.
  EXPECT_EQ(page.substr(a + open.size(), b - a - open.size()), systems_table_markdown())
      << "docs/host-systems.md's table is not the model's; it should read:\n"
      << systems_table_markdown();
}

// The named models' constants as the page tells them.
TEST(SystemsTable, ThePageTellsTheModelsConstants) {
  // No check that the page opened is needed: an unread page is an empty string, and each phrase
  // below then fails to be found.
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/docs/host-systems.md");
  std::stringstream all;
  all << in.rdbuf();
  const std::string page = all.str();
  // %g prints a constant the way the page writes it, without trailing zeros: 5.0 comes out as 5.
  // The result holds at most 159 characters.
  auto say = [](const char* format, auto... x) {
    char b[160];
    std::snprintf(b, sizeof b, format, x...);
    return std::string(b);
  };
  using namespace engines;
  // Each phrase is built from the model's own constants and must occur in the page word for word,
  // table bars and spaces included. Changing a constant therefore fails this test until the page
  // is changed with it, and so does rewording the page around a number.
  const std::string phrases[] = {
      say("nose %g s, left %g s, right %g s", gear_legs::travel_s[0], gear_legs::travel_s[1],
          gear_legs::travel_s[2]),
      say("host values %g, %g, %g, %g and %g", flaps::detents_raw[0], flaps::detents_raw[1],
          flaps::detents_raw[2], flaps::detents_raw[3], flaps::detents_raw[4]),
      say("at %g degrees a second", flaps::degrees_per_s),
      say("| %g %% at %g %% a second |", starter_rpm_pct, starter_rate_pct_s),
      say("starter turning | %g %% |", light_off_rpm_pct),
      say("| %g %% a second, either way |", spool_rate_pct_s),
      say("runs down | %g %% a second |", run_down_rate_pct_s),
      say("| %g %% to %g %% |", idle_rpm_pct, full_rpm_pct),
      say("| %g %% or more |", generator_rpm_pct),
      say("| %g °C to %g °C, rising %g °C a second, falling %g |", idle_tgt_c, full_tgt_c,
          tgt_rise_c_s, tgt_fall_c_s),
      say("| %g °C |", ambient_c),
      say("| %g %% to %g %%, %g %% a second |", idle_torque_pct, full_torque_pct, torque_rate_pct_s),
      say("| %g to %g, %g a second |", idle_fuel_flow, full_fuel_flow, fuel_flow_rate_s),
      say("| %g to %g, %g a second |", prop_low_rpm, prop_high_rpm, prop_rate_rpm_s),
      say("| %g psi times RPM / 100 |", oil_psi_at_full_rpm),
      say("toward %g °C at %g °C a second / toward %g °C at %g |", running_oil_c, oil_warm_c_s,
          ambient_c, oil_cool_c_s),
      say("%u ms", SystemsModel::tick_ms),
      say("counts as %u", SystemsModel::longest_ms),
  };
  for (const std::string& p : phrases) EXPECT_NE(page.find(p), std::string::npos) << p;
}

// One event applied to a store, by name.
void press(VariableStore& v, const char* event, int32_t value = 0) {
  // A new state for each press: whatever one press leaves for the next is in the store alone.
  SystemsState s;
  const KeyEventInfo* k = find_key_event_named(event);
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_NE(k, nullptr) << event;
  apply_effect(find_effect(k->event)->effect, value, s, v);
}

// The com and nav values hold four decimal digits, one per hex digit, without the leading 1 of the
// frequency: 118.97 is 0x1897. A com step is 25 kHz, whose last 5 is not stored, so 118.025 reads
// 0x1802 and the next step must still reach 118.05, not 118.045.
TEST(SystemsDigits, FrequenciesStepWithCarryWithinTheirBands) {
  struct Case {
    const char* event;
    uint32_t token;
    // The tenths matter to the ADF rows only, where they live in a variable of their own: 350.9 is
    // 0x0350 with 9, and one tenth more carries to 0x0351 with 0.
    double before, tenths_before;
    uint32_t after, tenths_after;
  };
  // A nav step is 50 kHz: 117.95 goes on to 118.00, past the band's top, and so wraps to 108.00
  // (0x1795 to 0x0800). Whole-MHz steps wrap too but keep the fraction: 136.50 becomes 118.50.
  // Transponder digits run from 0 to 7 and never carry into their neighbour, so 0x1207 steps to
  // 0x1200.
  const Case cases[] = {
      {"com_fraction_inc", tok_com_mhz_bcd, 0x1897, 0, 0x1900, 0},  // 118.975 -> 119.000
      {"com_fraction_inc", tok_com_mhz_bcd, 0x1800, 0, 0x1802, 0},  // 118.025 shows 118.02
      {"com_fraction_inc", tok_com_mhz_bcd, 0x1802, 0, 0x1805, 0},
      {"com_fraction_dec", tok_com_mhz_bcd, 0x1900, 0, 0x1897, 0},
      {"com_fraction_inc", tok_com_mhz_bcd, 0x3697, 0, 0x1800, 0},  // the band's top wraps
      {"com_fraction_dec", tok_com_mhz_bcd, 0x1800, 0, 0x3697, 0},
      {"com_mhz_inc", tok_com_mhz_bcd, 0x3650, 0, 0x1850, 0},       // the fraction kept
      {"com_mhz_dec", tok_com_mhz_bcd, 0x1825, 0, 0x3625, 0},
      {"com_fraction_inc", tok_com_mhz_bcd, 0, 0, 0x1802, 0},       // below the band: its bottom
      {"com_fraction_inc", tok_com_mhz_bcd, NAN, 0, 0x1802, 0},
      {"left_nav_fraction_inc", tok_left_nav_mhz_bcd, 0x1795, 0, 0x0800, 0},
      {"left_nav_fraction_dec", tok_left_nav_mhz_bcd, 0x0800, 0, 0x1795, 0},
      {"right_nav_mhz_inc", tok_right_nav_mhz_bcd, 0x1750, 0, 0x0850, 0},
      {"right_nav_fraction_inc", tok_right_nav_mhz_bcd, 0x0995, 0, 0x1000, 0},
      {"adf_tenths_inc", tok_adf_khz_bcd, 0x0350, 9, 0x0351, 0},
      {"adf_units_inc", tok_adf_khz_bcd, 0x0399, 5, 0x0400, 5},
      {"adf_tens_inc", tok_adf_khz_bcd, 0x1795, 0, 0x0105, 0},     // 1805 wraps to 105
      {"adf_hundreds_inc", tok_adf_khz_bcd, 0x0350, 0, 0x0450, 0},
      {"transponder_digit1_inc", tok_transponder_code_bcd, 0x7000, 0, 0x0000, 0},
      {"transponder_digit4_inc", tok_transponder_code_bcd, 0x1206, 0, 0x1207, 0},
      {"transponder_digit4_inc", tok_transponder_code_bcd, 0x1207, 0, 0x1200, 0},
      {"transponder_digit2_inc", tok_transponder_code_bcd, 0x1900, 0, 0x1000, 0},  // 9 counts as 7
  };
  for (const Case& c : cases) {
    // Converting NaN to an integer is undefined, so the trace prints 0 for it.
    SCOPED_TRACE(std::string(c.event) + " from " + hex(static_cast<uint32_t>(
                                                       std::isnan(c.before) ? 0 : c.before)));
    VariableStore v;
    v.set(c.token, c.before);
    v.set(tok_adf_tenths_bcd, c.tenths_before);
    press(v, c.event);
    EXPECT_EQ(v.get(c.token), c.after) << hex(static_cast<uint32_t>(v.get(c.token)));
    if (c.token == tok_adf_khz_bcd) {
      EXPECT_EQ(v.get(tok_adf_tenths_bcd), c.tenths_after);
    }
  }
}

TEST(SystemsSteps, LimitsWrapsAndSets) {
  struct Case {
    const char* event;
    int32_t value;
    uint32_t token;
    double before, after;
  };
  // Sets are held to the variable's range as well: an altitude of -5 is stored as 0, and a light
  // set to 7 is stored as 1. A toggle takes anything but 0 as on, so 0.5 goes to 0. The flap
  // handle need not start on a detent: from 5000, extending stops at 7022.
  const Case cases[] = {
      {"baro_setting_inc", 0, tok_baro_setting, 29.92, 29.93},
      {"baro_setting_inc", 0, tok_baro_setting, 31.0, 31.0},
      {"baro_setting_dec", 0, tok_baro_setting, 28.0, 28.0},
      {"baro_setting_dec", 0, tok_baro_setting, 0, 28.0},
      {"heading_bug_inc", 0, tok_heading_bug_deg, 359, 0},
      {"heading_bug_dec", 0, tok_heading_bug_deg, 0, 359},
      {"nav1_course_inc", 0, tok_nav1_course_deg, 359.5, 0.5},
      {"heading_bug_inc", 0, tok_heading_bug_deg, NAN, 1},
      {"heading_bug_inc", 0, tok_heading_bug_deg, INFINITY, 1},
      {"engine1_condition_dec", 0, tok_engine1_condition_lever_raw, 0, 0},
      {"engine1_condition_inc", 0, tok_engine1_condition_lever_raw, 16383, 16384},
      {"selected_altitude_dec", 0, tok_selected_altitude_ft, 0, 0},
      {"selected_altitude_set_ft", 46000, tok_selected_altitude_ft, 0, 46000},
      {"selected_altitude_set_ft", -5, tok_selected_altitude_ft, 300, 0},
      {"engine2_power_idle", 16090, tok_engine2_power_lever_raw, 0, 16090},
      {"vs_target_set_fpm", -2500, tok_vs_target_fpm, 0, -2500},
      {"taxi_lights_set", 7, tok_taxi_lights_on, 0, 1},
      {"taxi_lights_set", 0, tok_taxi_lights_on, 1, 0},
      {"beacon_lights_toggle", 0, tok_beacon_lights_on, 0.5, 0},
      {"flight_director", 0, tok_flight_director_on, 0, 1},
      {"keep_on", 1, tok_keep_on_state, 0, 1},
      {"flaps_extend_step", 0, tok_flap_handle_raw, 16384, 16384},
      {"flaps_extend_step", 0, tok_flap_handle_raw, 5000, 7022},
      {"flaps_retract_step", 0, tok_flap_handle_raw, 3277, 0},
      {"gear_lever_toggle", 0, tok_gear_lever, 0, 1},
      {"gear_lever_toggle", 0, tok_gear_lever, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " from " + std::to_string(c.before));
    VariableStore v;
    v.set(c.token, c.before);
    press(v, c.event, c.value);
    // Allows for rounding in the last places, since 29.92 plus a hundredth need not be the same
    // double as 29.93.
    EXPECT_DOUBLE_EQ(v.get(c.token), c.after);
  }
}

TEST(SystemsModes, LateralModesReleaseOneAnotherAndTheAutopilotNeedsTheYawDamper) {
  // One store serves the whole test, so each press works on what the presses before it left; their
  // order matters.
  VariableStore v;
  press(v, "heading_mode");
  EXPECT_EQ(v.get(tok_heading_mode_engaged), 1);
  press(v, "nav_mode");
  EXPECT_EQ(v.get(tok_nav_mode_engaged), 1);
  EXPECT_EQ(v.get(tok_heading_mode_engaged), 0);
  press(v, "altitude_hold");  // not lateral: NAV stays
  EXPECT_EQ(v.get(tok_nav_mode_engaged), 1);
  // A second press of an engaged mode releases it, and altitude hold is not touched by that.
  press(v, "nav_mode");
  EXPECT_EQ(v.get(tok_nav_mode_engaged), 0);
  EXPECT_EQ(v.get(tok_altitude_hold_engaged), 1);
  press(v, "autopilot_engage");
  EXPECT_EQ(v.get(tok_yaw_damper_engaged), 1);
  // The damper came on with the autopilot, so this press switches it off, and the autopilot has to
  // go with it.
  press(v, "yaw_damper_engage");
  EXPECT_EQ(v.get(tok_autopilot_engaged), 0);
  EXPECT_EQ(v.get(tok_yaw_damper_engaged), 0);
}

// A model heard and run as a host would: events at their clock readings.
struct Clocked {
  // Must stay above `m`, whose initializer takes it: members are built in the order they are
  // declared.
  VariableStore v;
  SystemsModel m{v, 1000};
  // Equal to the clock reading `m` starts from, so the first frame lasts exactly `every` ms.
  uint32_t now = 1000;
  void press(const char* event, int32_t value = 0) {
    m.hear(find_key_event_named(event)->event, value, now);
  }
  void frames(int n, uint32_t every) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the run, so an event pressed earlier is heard at the start of the
      // frame's interval and gets all of it.
      now += every;
      m.run(v, now);
    }
  }
};

TEST(SystemsTime, LegsFollowTheLeverInTheirTimeWhateverTheFrameRate) {
  for (uint32_t every : {10u, 16u, 100u, 1000u, 7500u}) {
    SCOPED_TRACE(every);
    Clocked c;
    c.press("gear_lever_toggle");
    // Rounds the frame count up so that at least 7.6 s pass: 76 frames at 100 ms, 8 at 1000 ms, 2
    // at 7500 ms. The legs must then stand exactly at 16384, neither short of it nor beyond.
    c.frames(static_cast<int>((7600 + every - 1) / every), every);
    EXPECT_EQ(c.v.get(tok_nose_gear_raw), 16384);
    EXPECT_EQ(c.v.get(tok_left_gear_raw), 16384);
    EXPECT_EQ(c.v.get(tok_right_gear_raw), 16384);
  }
  Clocked c;
  c.press("gear_lever_toggle");
  c.frames(35, 100);  // 3.5 s of 7
  EXPECT_NEAR(c.v.get(tok_left_gear_raw), 8192, 1e-6);
  c.press("gear_lever_toggle");  // back up from half way
  // The leg turns round where it stands, so the way back from half travel takes 3.5 s, not 7.
  c.frames(35, 100);
  EXPECT_NEAR(c.v.get(tok_left_gear_raw), 0, 1e-6);
}

TEST(SystemsTime, TheClocksWrapIsCrossedAndASetBackMovesNothing) {
  Clocked c;
  // From 1000 to here is far more than 2^31 ms, hence the run below that only takes the new
  // reading as its base.
  c.now = 0xFFFFFFFFu - 3000;
  c.m.run(c.v, c.now);  // 2^31 ms or more ahead reads as set back: nothing runs
  c.press("gear_lever_toggle");
  // 7600 ms from 3001 ms before the wrap: the clock ends at 4599, and the leg must have seen an
  // unbroken 7.6 s.
  c.frames(76, 100);  // across the wrap
  EXPECT_LT(c.now, 10000u);
  EXPECT_EQ(c.v.get(tok_right_gear_raw), 16384);
  c.press("gear_lever_toggle");
  c.now -= 5000;  // set back
  // The lever is up again, yet the leg stays down in this run because the clock went backwards.
  c.m.run(c.v, c.now);
  EXPECT_EQ(c.v.get(tok_right_gear_raw), 16384);
  // Time counts from the set-back reading at once: 100 ms later the leg is already moving, without
  // waiting for the clock to catch up.
  c.frames(1, 100);
  EXPECT_LT(c.v.get(tok_right_gear_raw), 16384);
}

// The start as the overhead drives it: the start event at every frame until
// the generator comes on line; the engine then goes on to idle by itself,
// and stops when its fuel is cut.
TEST(SystemsTime, AStartSpoolsToIdleAndAFuelCutRunsItDown) {
  Clocked c;
  c.v.set(tok_engine1_condition_lever_raw, 16384);
  int frames_to_generator = 0;
  // The bound of 1000 frames ends the loop if the generator never comes on; the time check below
  // then fails.
  while (c.v.get(tok_engine1_generator_on) == 0 && frames_to_generator < 1000) {
    c.press("engine1_start", 1);
    c.frames(1, 50);
    ++frames_to_generator;
  }
  // 12 % on the starter at 5 %/s, then to 50 % at 6 %/s.
  const double seconds = frames_to_generator * 0.05;
  // 2.4 s and 6.33 s make 8.73 s; the tolerance is two frames of 50 ms.
  EXPECT_NEAR(seconds, 12.0 / 5 + 38.0 / 6, 0.1);
  EXPECT_LT(seconds, 12.0) << "within the overhead's start time-out";
  EXPECT_EQ(c.v.get(tok_engine1_ignition_on), 1);
  // Ten more seconds with no start event bring the engine to idle and let the slower readings
  // settle.
  c.frames(200, 50);
  EXPECT_EQ(c.v.get(tok_engine1_rpm_pct), engines::idle_rpm_pct);
  EXPECT_EQ(c.v.get(tok_engine1_ignition_on), 0);
  // The variable is in degrees Rankine: 600 °C is 873.15 K, times 1.8 is 1571.67.
  EXPECT_NEAR(c.v.get(tok_engine1_turbine_temp_rankine), (600 + 273.15) * 1.8, 1e-6);
  EXPECT_NEAR(c.v.get(tok_engine1_torque_raw), 8 * 90, 1e-6);
  EXPECT_NEAR(c.v.get(tok_engine1_prop_rpm_raw) * 13, 1200, 1e-6);
  EXPECT_EQ(c.v.get(tok_engine2_rpm_pct), 0);
  EXPECT_EQ(c.v.get(tok_engine2_generator_on), 0);

  c.v.set(tok_engine1_power_lever_raw, 16384);
  c.frames(200, 50);
  EXPECT_EQ(c.v.get(tok_engine1_rpm_pct), engines::full_rpm_pct);

  c.press("engine1_condition_set", -16383);  // the engine logic cuts the fuel
  // This one frame counts towards the run-down: with the 100 below it makes 5.05 s, and at 5 % a
  // second the RPM falls by 25.25 to 74.75 %.
  c.frames(1, 50);
  EXPECT_FALSE(c.m.state().engine[0].running);
  c.frames(100, 50);
  EXPECT_NEAR(c.v.get(tok_engine1_rpm_pct), 100 - 5.05 * 5, 1e-6);
  EXPECT_EQ(c.v.get(tok_engine1_generator_on), 1) << "on line down to 50 %";
  // Fuel open again, no starter: it stays out.
  c.press("engine1_condition_set", 16383);
  // From 74.75 % the engine needs 14.95 s to stop; 400 frames give it 20.
  c.frames(400, 50);
  EXPECT_EQ(c.v.get(tok_engine1_rpm_pct), 0);
  EXPECT_EQ(c.v.get(tok_engine1_generator_on), 0);
  EXPECT_NEAR(c.v.get(tok_engine1_turbine_temp_rankine), (15 + 273.15) * 1.8, 1e-6);
}

// Variables set to no number or to infinity by hand come back to the models'
// own values within one frame.
TEST(SystemsTime, HostileValuesSettle) {
  Clocked c;
  c.v.set(tok_engine1_rpm_pct, INFINITY);
  c.v.set(tok_engine2_rpm_pct, NAN);
  c.v.set(tok_engine1_turbine_temp_rankine, -INFINITY);
  c.v.set(tok_engine2_oil_temp_raw, NAN);
  c.v.set(tok_left_gear_raw, NAN);
  c.v.set(tok_flap_position_raw, INFINITY);
  c.v.set(tok_flap_handle_raw, NAN);
  c.v.set(tok_gear_lever, NAN);
  // A single short frame, so values are replaced at once rather than worked off at the models'
  // usual rates.
  c.frames(1, 20);
  for (uint32_t t : {tok_engine1_rpm_pct, tok_engine2_rpm_pct, tok_engine1_turbine_temp_rankine,
                     tok_engine2_oil_temp_raw, tok_left_gear_raw, tok_flap_position_raw,
                     tok_engine1_generator_on})
    EXPECT_TRUE(std::isfinite(c.v.get(t))) << hex(t);
  EXPECT_EQ(c.v.get(tok_engine1_generator_on), 0);
  EXPECT_EQ(c.v.get(tok_left_gear_raw), 0);
  c.press("gear_lever_toggle");  // NaN is not 0: the lever goes to 0, up
  c.press("flaps_extend_step");  // from no number: the first detent out
  c.frames(1, 20);
  EXPECT_EQ(c.v.get(tok_gear_lever), 0);
  EXPECT_EQ(c.v.get(tok_flap_handle_raw), flaps::detents_raw[1]);
}

TEST(SystemsSwitch, OffByDefaultAndOnlyWhileOn) {
  Host host(KV_MODULE_PATH, false);
  EXPECT_FALSE(systems_enabled(host));
  host.install("GEAR");
  host.frame();
  // The module gets the click, but with the model off its key event has no effect on the
  // variables.
  host.click("GEAR", 1);
  host.frame();
  EXPECT_EQ(host.variables().get(tok_gear_lever), 0) << "nothing moves while off";
  enable_systems(host);
  EXPECT_TRUE(systems_enabled(host));
  host.click("GEAR", 1);
  // One frame after 8 s is enough: the model covers the whole interval in that run, and the nose
  // leg arrives.
  host.advance_clock(8000);
  host.frame();
  EXPECT_EQ(host.variables().get(tok_gear_lever), 1);
  EXPECT_EQ(host.variables().get(tok_nose_gear_raw), 16384);
  // Switching off leaves the variables as they are, so the lever still reads 1 after the next
  // click.
  enable_systems(host, false);
  host.click("GEAR", 1);
  host.advance_clock(8000);
  host.frame();
  EXPECT_EQ(host.variables().get(tok_gear_lever), 1);
  // Asked while the model is off on this host: the answer depends on the token alone.
  EXPECT_TRUE(systems_moves(tok_nose_gear_raw));
  EXPECT_TRUE(systems_moves(tok_com_mhz_bcd));
  EXPECT_FALSE(systems_moves(tok_heading_deg));
}

TEST(SystemsSwitch, TheScenarioCommandTakesOnOrOff) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"systems\n", "t.scn:1: expected \"on\" or \"off\", got end of line"},
      {"systems maybe\n", "t.scn:1: expected \"on\" or \"off\", got \"maybe\""},
      {"systems \"on\"\n", "t.scn:1: expected \"on\" or \"off\""},
      {"systems on off\n", "t.scn:1: expected end of line, got \"off\""},
  };
  for (const Case& c : cases) {
    // Stays empty when parsing throws nothing, and the search for the expected text then fails the
    // case.
    std::string message;
    try {
      parse_scenario("t.scn", c.text);
    } catch (const ScenarioError& e) {
      message = e.what();
    }
    // Looks for the expected text anywhere in the message, so wording after it is left open, as in
    // the quoted "on" case, where a string is refused although its letters are right.
    EXPECT_NE(message.find(c.says), std::string::npos) << c.text << " gave: " << message;
  }
  // The command may be repeated, and a comment may follow its word.
  EXPECT_NO_THROW(parse_scenario("t.scn", "systems on\nsystems off # done\n"));
}

}  // namespace
