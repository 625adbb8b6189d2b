// The control gauges where a scenario cannot reach: the LDG synchronisation
// across a new install and while the gauge is away, the power quadrant's
// sharing of the engine logic's records and its click at any point the host
// may pass, and the radio readouts' answers and buffer bounds. Each test
// drives the callbacks directly against a small recording host.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "gauges/controls/controls.h"
#include "gauges/engines/engines.h"
#include "gauges/panels/light_switches.h"
#include "platform/native/control.h"

namespace {

std::map<uint32_t, double> host_values;
std::vector<HostVariable*> registered, refreshed;
std::vector<std::pair<uint32_t, int32_t>> keys;

void KV_CALL record_key(uint32_t event, int32_t value) { keys.emplace_back(event, value); }
void KV_CALL record_register(HostVariable* v) { registered.push_back(v); }
void KV_CALL record_refresh(HostVariable* v) {
  refreshed.push_back(v);
  v->current = host_values[v->token];
}

std::vector<uint32_t> tokens(const std::vector<HostVariable*>& slots) {
  std::vector<uint32_t> t;
  for (const HostVariable* v : slots) t.push_back(v->token);
  return t;
}

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = save_cockpit_state();
    table_.send_key_event = record_key;
    table_.register_variable = record_register;
    table_.refresh_variable = record_refresh;
    ImportTable.panels.address = &table_;
    host_values.clear();
    registered.clear();
    refreshed.clear();
    keys.clear();
    native_clock_set(100000);
  }
  void TearDown() override {
    ImportTable.panels.address = nullptr;
    restore_cockpit_state(saved_);
  }

  static void install(GaugeHeader& g) { g.callback(&g, service_install, 0); }
  static void pre_update(GaugeHeader& g) { g.callback(&g, service_pre_update, 0); }
  static void click(MouseFunction fn) {
    Point p{0, 0};
    EXPECT_EQ(fn(&p, 0), 1);
  }
  // As the module stands after loading: nothing adopted, every previous 0.
  static void fresh_synchronisation() {
    lights_adopted = 0;
    landing_light_prev = nav_light_prev = beacon_prev = strobe_prev = taxi_light_prev = 0;
  }

 private:
  HostPanelTable table_{};
  CockpitState saved_;
};

using Keys = std::vector<std::pair<uint32_t, int32_t>>;

// The five host lights in registration order, and adoption once per load:
// installing LDG again neither adopts again nor forgets what was sent, and a
// switch flipped while LDG was away counts as changed when it returns.
TEST_F(Controls, LightSynchronisationAdoptsOncePerLoad) {
  fresh_synchronisation();
  dc_bus_powered = 1;
  const std::vector<uint32_t> order = {0x0e, 0x0b, 0x171, 0x26b, 0x170};
  install(gauge_ldg);
  EXPECT_EQ(tokens(registered), order);
  EXPECT_TRUE(refreshed.empty());
  host_values = {{0x0e, 1}, {0x26b, 0}, {0x170, 1}};
  nav_light_sw = 1;
  strobe_sw = 1;
  pre_update(gauge_ldg);
  EXPECT_EQ(tokens(refreshed), order);
  EXPECT_EQ(lights_adopted, 1);
  EXPECT_EQ(landing_light_sw, 1);
  EXPECT_EQ(nav_light_sw, 0);
  EXPECT_EQ(beacon_sw, 1);
  EXPECT_EQ(strobe_sw, 0);
  EXPECT_EQ(taxi_light_sw, 0);
  EXPECT_EQ(keys, Keys{});

  // LDG leaves the panel; the overhead flips taxi on and the beacon off.
  click(oh_taxi_light_click);
  click(oh_beacon_click);
  // A new install: the host's lights are not read back into the switches.
  host_values = {{0x0e, 0}, {0x26b, 1}, {0x170, 1}};
  registered.clear();
  install(gauge_ldg);
  EXPECT_EQ(tokens(registered), order);
  pre_update(gauge_ldg);
  EXPECT_EQ(landing_light_sw, 1);
  EXPECT_EQ(nav_light_sw, 0);
  EXPECT_EQ(taxi_light_sw, 1);
  // Landing and navigation have not changed since the last run, whatever
  // the host shows; the beacon and taxi flips are sent, in handling order.
  EXPECT_EQ(keys, (Keys{{0x102bf, 0}, {0x102c0, 1}}));
  keys.clear();
  pre_update(gauge_ldg);
  EXPECT_EQ(keys, Keys{});
  // Other services do nothing.
  refreshed.clear();
  for (int32_t service : {0, 1, 3, 4, 5, 7, 8, -1}) gauge_ldg.callback(&gauge_ldg, service, 0);
  EXPECT_TRUE(refreshed.empty());
  EXPECT_EQ(keys, Keys{});
}

// The quadrant registers and refreshes the very records the engine logic
// binds, engine 2 first, and runs nothing on other services.
TEST_F(Controls, PowerQuadrantSharesTheEngineLogicsConditionLeverRecords) {
  install(gauge_pwr);
  EXPECT_EQ(registered, (std::vector<HostVariable*>{&rpm1_cond2_lever, &rpm1_cond1_lever}));
  EXPECT_EQ(tokens(registered), (std::vector<uint32_t>{0xa5, 0x82}));
  host_values = {{0xa5, 3000}, {0x82, 2000}};
  pre_update(gauge_pwr);
  EXPECT_EQ(refreshed, registered);
  EXPECT_EQ(rpm1_cond2_lever.current, 3000);
  EXPECT_EQ(rpm1_cond1_lever.current, 2000);
  // The engine logic's own install names the same two records.
  registered.clear();
  install(gauge_rpm1);
  int shared = 0;
  for (HostVariable* v : registered) shared += (v == &rpm1_cond1_lever) + (v == &rpm1_cond2_lever);
  EXPECT_EQ(shared, 2);
}

// The START picture's timer, across the clock's wrap, in the gauge callback;
// the icon callbacks move the state from 0 to 1 and back, and no install
// resets it.
TEST_F(Controls, ConditionLeverStartEndsAcrossTheClockWrap) {
  cond1_anim_state = cond2_anim_state = 0;
  native_clock_set(4294966000u);
  IconElement probe = make_icon(head(icon, 12832, {0, 0}, &gauge_pwr, 0x3, nullptr),
                                var(0x82), 3, nullptr);
  probe.var.current = 1;
  EXPECT_EQ(pwr_cond1_cb(&probe.head), 1.0);
  EXPECT_EQ(cond1_anim_state, 1);
  EXPECT_EQ(cond1_start_ms, 4294966000.0);
  native_clock_set(3704);  // 5000 ms later
  pre_update(gauge_pwr);
  EXPECT_EQ(cond1_anim_state, 1);
  native_clock_set(3705);
  pre_update(gauge_pwr);
  EXPECT_EQ(cond1_anim_state, 2);
  EXPECT_EQ(cond2_anim_state, 0);
  EXPECT_EQ(pwr_cond1_cb(&probe.head), 2.0);
  // A new install of the quadrant keeps the picture states and START's reading.
  install(gauge_pwr);
  EXPECT_EQ(cond1_anim_state, 2);
  EXPECT_EQ(cond1_start_ms, 4294966000.0);
}

// The power-lever click at points no rectangle holds: the result stays
// within 0 to 16383 and nothing overflows (the sanitizer build checks).
TEST_F(Controls, PowerLeverClickAtAnyPoint) {
  struct Row {
    int32_t y;
    int32_t sent;
  };
  for (Row r : {Row{INT32_MIN, 16383}, {INT32_MIN + 1, 16383}, {-1000000, 16383}, {-1, 16383},
                {5, 16383}, {6, 16090}, {33, 8191}, {61, 0}, {62, 0}, {1000000, 0},
                {INT32_MAX, 0}}) {
    keys.clear();
    Point p{INT32_MAX, r.y};
    EXPECT_EQ(pwr_lever_click(&p, 0), 1);
    EXPECT_EQ(keys, (Keys{{0x1011c, r.sent}, {0x1011d, r.sent}})) << "y " << r.y;
  }
}

// The radio readouts answer the number they show, 999 without avionics
// power, and never write past their characters, whatever the packed digits.
TEST_F(Controls, RadioReadoutsAnswerAndStayWithinTheirCharacters) {
  struct Row {
    double (*cb)(Element*);
    uint32_t chars;
    uint32_t bcd;
    int32_t avionics;
    const char* text;
    double answer;
  };
  const Row rows[] = {
      {rdo_bcd4_cb, 4, 0x7700, 1, "7700", 7700},
      {rdo_bcd4_cb, 4, 0x0012, 1, "0012", 12},
      {rdo_bcd4_cb, 4, 0x12345, 1, "2345", 2345},
      {rdo_bcd4_cb, 4, 0xFFFF, 1, "1666", 16665},
      {rdo_bcd4_cb, 4, 0xFFFFFFFF, 1, "1666", 16665},
      {rdo_bcd4_cb, 4, 0x7700, 0, "    ", 999},
      {rdo_tenths_cb, 2, 0x5, 1, ".5", 5},
      {rdo_tenths_cb, 2, 0x15, 1, ".5", 5},
      {rdo_tenths_cb, 2, 0xF, 1, ".1", 15},
      {rdo_tenths_cb, 2, 0x5, 0, "  ", 999},
  };
  for (const Row& r : rows) {
    char buffer[16];
    std::memset(buffer, 'X', sizeof buffer);
    StringElement s = make_string(head(string, -1, {0, 0}, &gauge_rdo, 0x6, fail_20_3), var(0x10),
                                  no_var, no_var, {60, 30, 0, 0, 0, "Quartz", r.chars}, nullptr);
    s.text = buffer;
    s.vars[0].current = 0;
    s.vars[0].current_u32 = r.bcd;
    avionics_powered = r.avionics;
    EXPECT_EQ(r.cb(&s.head), r.answer) << std::hex << r.bcd;
    EXPECT_STREQ(buffer, r.text) << std::hex << r.bcd;
    for (size_t i = r.chars + 1; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'X') << "byte " << i;
  }
}

}  // namespace
