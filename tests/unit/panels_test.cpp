// The overhead and glareshield panels' shared state that no element of theirs
// shows, checked by calling the gauges' callbacks directly against a small
// recording host: the variable order, the electrical state each pre-update
// leaves, the decision height, RA TST and CLIMB state, and the defined answers
// for values a scenario cannot set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "gauges/panels/light_switches.h"
#include "gauges/panels/panels.h"
#include "platform/native/control.h"
#include "tests/unit/support.h"

namespace {

class Panels : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = save_cockpit_state();
    native_clock_set(100000);
  }
  void TearDown() override {
    restore_cockpit_state(saved_);
    native_clock_set(100000);
  }

  static void pre_update(GaugeHeader& g) { g.callback(&g, service_pre_update, 0); }
  // Child rectangle `index` of a gauge, in list order, clicked.
  static void click(GaugeHeader& g, int index) {
    int n = 0;
    for (MouseRect* r = g.mouse_rects; r->kind != end_of_list; ++r) {
      if (r->kind != child) continue;
      if (n++ == index) {
        ASSERT_NE(r->function, nullptr) << g.name << " rectangle " << index;
        Point p{0, 0};
        EXPECT_EQ(r->function(&p, r->mouse_flags), 1);
        return;
      }
    }
    FAIL() << g.name << " has no rectangle " << index;
  }
  // Element `index` of a gauge in drawing order.
  static Element* element(GaugeHeader& g, int index) {
    return gauge_elements(g).at(static_cast<size_t>(index));
  }

  RecordingHost host_;  // the module's panel services while the test runs

 private:
  // Module state is never reset, and other tests in this process read the
  // power-on values: everything these tests change is put back.
  CockpitState saved_;
};

TEST_F(Panels, GaugeCallbacksRegisterAndRefreshTheirVariablesInOrder) {
  struct Row {
    GaugeHeader* gauge;
    std::vector<uint32_t> tokens;
  };
  for (const Row& r : {Row{&gauge_oh, {0x83, 0xa6, 0x3c, 0x143, 0x340}},
                       Row{&gauge_gs, {0x6d, 0x4a, 0x6c, 0x0d}}}) {
    host_.registered.clear();
    host_.refreshed.clear();
    r.gauge->callback(r.gauge, service_install, 0);
    EXPECT_EQ(host_.registered, r.tokens) << r.gauge->name;
    EXPECT_TRUE(host_.refreshed.empty()) << r.gauge->name;
    host_.registered.clear();
    pre_update(*r.gauge);
    EXPECT_TRUE(host_.registered.empty()) << r.gauge->name;
    EXPECT_EQ(host_.refreshed, r.tokens) << r.gauge->name;
    // Every other service is ignored: no variable, no logic, no key event.
    host_.refreshed.clear();
    host_.keys.clear();
    for (int32_t service : {0, 1, 3, 4, 5, 7, 8, 10, -1}) r.gauge->callback(r.gauge, service, 0);
    EXPECT_TRUE(host_.registered.empty() && host_.refreshed.empty() && host_.keys.empty()) << r.gauge->name;
  }
}

// One pre-update works out the whole electrical state: each step sees what the
// steps before it wrote (external power found available powers the bus and the
// avionics in the same pre-update).
TEST_F(Panels, ElectricalStepsFromSwitchesAndHostVariables) {
  struct Row {
    const char* what;
    double gen1, gen2, brake, ground, speed;
    int32_t ext_sw, l_avion, ess_avion, r_avion, inverter;
    int32_t available, source, dc, avionics;
  };
  const Row rows[] = {
      {"nothing on line", 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0},
      {"engine 1 generator", 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1},
      {"engine 2 generator", 0, 1, 0, 0, 0, 0, 1, 1, 1, 2, 0, 1, 1, 1},
      {"generator, INVERTER OFF", 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 0},
      {"generator, INVERTER at an unknown value", 1, 0, 0, 0, 0, 0, 1, 1, 1, 3, 0, 1, 1, 0},
      {"generator, one AVION switch", 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1},
      {"generator, no AVION switch", 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0},
      {"external power available, switch off", 0, 0, 1, 1, 0.9, 0, 1, 1, 1, 1, 1, 0, 0, 0},
      {"external power in use", 0, 0, 1, 1, 0.9, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {"external power in use, no AVION switch", 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0},
      {"ground speed exactly 1.0", 0, 0, 1, 1, 1.0, 1, 1, 1, 1, 1, 0, 0, 0, 0},
      {"airborne", 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0},
      {"parking brake off", 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0},
      {"ground speed NaN", 0, 0, 1, 1, std::nan(""), 1, 1, 1, 1, 1, 0, 0, 0, 0},
      {"generator flag NaN counts as on line", std::nan(""), 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1},
  };
  gauge_oh.callback(&gauge_oh, service_install, 0);
  for (const Row& r : rows) {
    host_.values = {{0x83, r.gen1}, {0xa6, r.gen2}, {0x143, r.brake}, {0x3c, r.ground},
                   {0x340, r.speed}};
    ext_power_sw = r.ext_sw;
    l_avion_sw = r.l_avion;
    ess_avion_sw = r.ess_avion;
    r_avion_sw = r.r_avion;
    inverter_sel = r.inverter;
    pre_update(gauge_oh);
    EXPECT_EQ(ext_power_available, r.available) << r.what;
    EXPECT_EQ(dc_source_live, r.source) << r.what;
    EXPECT_EQ(dc_bus_powered, r.dc) << r.what;
    EXPECT_EQ(avionics_powered, r.avionics) << r.what;
  }
}

// The avionics tone is armed again whenever one AVION switch is off, so it
// sounds (and disarms) each time the last of the three comes on, power or not.
TEST_F(Panels, AvionicsToneArmsWhenAnAvionSwitchIsOff) {
  gauge_oh.callback(&gauge_oh, service_install, 0);
  l_avion_sw = ess_avion_sw = r_avion_sw = 1;
  ap_warn_armed = 1;
  pre_update(gauge_oh);  // the first pre-update after load sounds it
  EXPECT_EQ(ap_warn_armed, 0);
  pre_update(gauge_oh);
  EXPECT_EQ(ap_warn_armed, 0);
  click(gauge_oh, 5);  // R AVION off
  pre_update(gauge_oh);
  EXPECT_EQ(ap_warn_armed, 1);
  click(gauge_oh, 5);  // and on again, with no DC source at all
  pre_update(gauge_oh);
  EXPECT_EQ(dc_bus_powered, 0);
  EXPECT_EQ(ap_warn_armed, 0);
}

// Both sides share one time stamp: the latest selection restarts the time-out.
TEST_F(Panels, StartSelectionsShareOneTimeStamp) {
  gauge_oh.callback(&gauge_oh, service_install, 0);
  host_.values = {{0x83, 0}, {0xa6, 0}};
  dc_bus_powered = 0;
  l_avion_sw = ess_avion_sw = r_avion_sw = 0;  // no DC power: no key events in the way
  native_clock_set(500000);
  click(gauge_oh, 9);
  pre_update(gauge_oh);
  EXPECT_EQ(start_time_ms, 500000.0);
  EXPECT_EQ(start_l_timing, 1);
  native_clock_set(505000);
  pre_update(gauge_oh);
  EXPECT_EQ(start_time_ms, 500000.0);  // holding does not restart it
  click(gauge_oh, 10);
  pre_update(gauge_oh);
  EXPECT_EQ(start_time_ms, 505000.0);
  EXPECT_EQ(start_r_timing, 1);
  native_clock_set(517000);
  pre_update(gauge_oh);
  EXPECT_EQ(start_l_sel + start_r_sel, 2);
  native_clock_set(517001);
  pre_update(gauge_oh);
  EXPECT_EQ(start_l_sel + start_r_sel + start_l_timing + start_r_timing, 0);
  EXPECT_TRUE(host_.keys.empty());
}

TEST_F(Panels, ClockElapsedAcrossTheWrap) {
  struct Row {
    uint32_t now;
    double since;
    uint32_t elapsed;
  };
  for (Row r : {Row{12000, 0, 12000}, Row{4704, 4294960000.0, 12000}, Row{0, 4294967295.0, 1},
                Row{100, 100, 0}, Row{5, std::nan(""), 5}, Row{5, -1.0, 5}}) {
    EXPECT_EQ(clock_elapsed_ms(r.now, r.since), r.elapsed) << r.now << " since " << r.since;
  }
}

TEST_F(Panels, DecisionHeightStepsWithinZeroToAThousand) {
  struct Row {
    double from;
    int click;  // 17 down, 18 up
    double to;
  };
  for (Row r : {Row{995, 18, 1000}, Row{1000, 18, 1000}, Row{997, 18, 997}, Row{200, 18, 205},
                Row{5, 17, 0}, Row{0, 17, 0}, Row{4, 17, 4}, Row{200, 17, 195}}) {
    decision_height = r.from;
    click(gauge_gs, r.click);
    EXPECT_EQ(decision_height, r.to) << r.from << (r.click == 18 ? " up" : " down");
  }
}

TEST_F(Panels, RaTestStartsTheAlertOnceKeepingItsFirstTimeStamp) {
  dh_alert = 0;
  native_clock_set(250000);
  click(gauge_gs, 19);
  EXPECT_EQ(dh_alert, 1);
  EXPECT_EQ(dh_alert_start_ms, 250000.0);
  native_clock_set(251000);
  click(gauge_gs, 19);
  EXPECT_EQ(dh_alert_start_ms, 250000.0);
  dh_alert = 0;  // the alert has ended
  click(gauge_gs, 19);
  EXPECT_EQ(dh_alert, 1);
  EXPECT_EQ(dh_alert_start_ms, 251000.0);
}

TEST_F(Panels, ClimbCyclesItsProfilesWhileThereIsAltitudeToClimbTo) {
  gauge_gs.callback(&gauge_gs, service_install, 0);
  host_.values = {{0x6d, 9000}, {0x4a, 3000}, {0x0d, 1}};
  pre_update(gauge_gs);
  climb_mode = 0;
  for (int32_t expected : {1, 2, 3, 0, 1, 2}) {
    click(gauge_gs, 22);
    EXPECT_EQ(climb_mode, expected);
  }
  struct Row {
    double selected, indicated;
  };
  for (Row r : {Row{9000, 9000}, Row{9000, 9500}, Row{std::nan(""), 0}, Row{0, std::nan("")}}) {
    climb_mode = 2;
    host_.values = {{0x6d, r.selected}, {0x4a, r.indicated}, {0x0d, 1}};
    pre_update(gauge_gs);
    click(gauge_gs, 22);
    EXPECT_EQ(climb_mode, 0) << r.selected << " over " << r.indicated;
  }
}

// Values a host could hand over but no scenario sets: far out of the 32-bit
// range, or NaN. Every conversion has a defined answer.
TEST_F(Panels, AltitudeKnobAndDrumsWithValuesBeyondThe32BitRange) {
  gauge_gs.callback(&gauge_gs, service_install, 0);
  struct Row {
    double selected;
    std::vector<std::pair<uint32_t, int32_t>> down, up;
    double d100, d1000, d10000;
  };
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {12345.6, {{0x1024C, 11345}}, {{0x1024C, 13345}}, 3, 2, 1},
      {1e12, {{0x1024C, INT32_MAX}}, {}, 7, 0, 0},
      {inf, {{0x1024C, INT32_MAX}}, {}, 7, 7, 7},
      {-1e12, {}, {{0x1024C, INT32_MIN}}, -8, 0, 0},
      {nan, {}, {}, 0, 0, 0},
      {-1500, {}, {{0x1024C, -500}}, -5, -1, 0},
  };
  for (const Row& r : rows) {
    host_.values = {{0x6d, r.selected}, {0x0d, 1}};
    pre_update(gauge_gs);
    host_.keys.clear();
    click(gauge_gs, 7);
    EXPECT_EQ(host_.keys, r.down) << r.selected << " down";
    host_.keys.clear();
    click(gauge_gs, 8);
    EXPECT_EQ(host_.keys, r.up) << r.selected << " up";
    for (auto [index, digit] : {std::pair{7, r.d100}, {8, r.d1000}, {9, r.d10000}}) {
      auto& drum = as<MovingImageElement>(element(gauge_gs, index));
      EXPECT_EQ(drum.y_callback(&drum.head), digit) << r.selected << " drum " << index;
    }
  }
}

// The readout writes at most its six characters and the terminating zero,
// whatever the frequency value holds, and writes nothing without a buffer.
TEST_F(Panels, FrequencyReadoutStaysInsideItsBuffer) {
  auto& readout = as<StringElement>(element(gauge_gs, 12));
  ASSERT_EQ(readout.char_count, 6u);
  char* const saved_text = readout.text;
  struct Row {
    uint32_t bcd;
    int32_t avionics;
    const char* text;
    double answer;
  };
  for (Row r : {Row{0x1830, 1, "118.30", 118.3}, Row{0xFFFF, 1, "266.65", 266.65},
                Row{0xFFFFFFFF, 1, "266.65", 266.65}, Row{0x1830, 0, "      ", 999}}) {
    char buffer[16];
    std::memset(buffer, 'X', sizeof buffer);
    readout.text = buffer;
    readout.vars[0].current = 0;
    readout.vars[0].current_u32 = r.bcd;
    avionics_powered = r.avionics;
    EXPECT_NEAR(gs_frequency_cb(&readout.head), r.answer, 1e-9) << std::hex << r.bcd;
    EXPECT_STREQ(buffer, r.text);
    for (size_t i = 7; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'X') << "byte " << i;
  }
  readout.text = nullptr;
  avionics_powered = 1;
  EXPECT_NEAR(gs_frequency_cb(&readout.head), 118.3, 1e-9);
  readout.text = saved_text;
}

// The five light toggles are shared with the light gauges: 0 becomes 1 and any
// other value 0.
TEST_F(Panels, LightTogglesFlipTheSharedSwitches) {
  struct Row {
    MouseFunction fn;
    int32_t* sw;
  };
  for (Row r : {Row{oh_landing_light_click, &landing_light_sw}, Row{oh_nav_light_click, &nav_light_sw},
                Row{oh_beacon_click, &beacon_sw}, Row{oh_strobe_click, &strobe_sw},
                Row{oh_taxi_light_click, &taxi_light_sw}}) {
    for (auto [from, to] : {std::pair{0, 1}, {1, 0}, {5, 0}, {-1, 0}}) {
      *r.sw = from;
      Point p{0, 0};
      EXPECT_EQ(r.fn(&p, 0), 1);
      EXPECT_EQ(*r.sw, to) << "from " << from;
    }
  }
}

// The EXT PWR ON lamp, shared with GOP, asks for no power flag.
TEST_F(Panels, ExternalPowerOnLampNeedsNoBusPower) {
  for (auto [sw, available, lit] : {std::tuple{1, 1, 0.0}, {1, 0, -1.0}, {0, 1, -1.0}}) {
    ext_power_sw = sw;
    ext_power_available = available;
    dc_bus_powered = avionics_powered = 0;
    EXPECT_EQ(oh_ext_power_on_cb(nullptr), lit) << sw << available;
  }
}

}  // namespace
