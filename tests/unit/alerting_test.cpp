// The alerting units driven directly through the module's static library with
// the recording host: what the scenarios cannot reach. The records of the six
// gauges against their element and rectangle tables; the one radio-altitude
// edge no host variable can produce (245 ft exactly); the module state that no
// element shows (modes worked out without power, the flash phase, the test's
// once-flags, the traffic test phase); values no rule expects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "gauges/alerting/alerting.h"
#include "gauges/panels/panels.h"
#include "platform/native/control.h"
#include "tests/unit/support.h"

namespace {

// ---- the records ----

struct ElementRow {
  ElementKind kind;
  int32_t bitmap;
  Point at;
  uint32_t flags;
  const FailureRecord* failures;
  uint32_t frames;  // icons
  ElementCallback callback;
  uint32_t token;  // an icon's own slot
};
struct RectRow {
  int32_t x, y, w, h;
  MouseFunction function;
  uint32_t key;
};
struct GaugeRows {
  GaugeHeader* gauge;
  uint32_t size_mm;
  GaugeCallback callback;
  std::vector<ElementRow> elements;  // drawing order, each the only child of the one before
  std::vector<RectRow> rects;        // the child rectangles: cursor 5, mouse flags 0x20000000
};

ElementRow still(int32_t bitmap, uint32_t flags, const FailureRecord* failures) {
  return {static_image, bitmap, {0, 0}, flags, failures, 0, nullptr, 0};
}
ElementRow lamp(int32_t bitmap, Point at, ElementCallback cb, uint32_t token = 0) {
  return {icon, bitmap, at, 0x7, fail_20_3, 1, cb, token};
}

std::vector<GaugeRows> tables() {
  return {
      {&gauge_gpws, 56, gpws_callback,
       {still(8544, 0x1, nullptr), lamp(8560, {30, 4}, gpws_gs_lamp_cb),
        lamp(8576, {3, 4}, gpws_terrain_lamp_cb)},
       {{1, 3, 25, 23, gpws_terrain_click, 0}, {29, 3, 25, 23, gpws_gs_inhibit_click, 0}}},
      {&gauge_gop, 28, null_callback,
       {still(8704, 0x1, fail_20_3), lamp(8720, {0, 0}, oh_ext_power_on_cb)},
       {}},
      {&gauge_tcas, 260, tcas_callback,
       {still(9584, 0x1, fail_20_3),
        {icon, 9600, {40, 21}, 0x7, fail_20_3, 3, tcas_display_cb, 0}},
       {{16, 166, 22, 22, tcas_test_click, 0}}},
      {&gauge_ann, 153, ann_callback,
       {still(6144, 0x1, fail_20_3), lamp(6160, {20, 31}, ann_l_oil_press_cb),
        lamp(6176, {111, 31}, ann_r_oil_press_cb), lamp(6192, {50, 80}, ann_one_gen_off_cb),
        lamp(6208, {81, 80}, ann_ext_power_cb), lamp(6224, {20, 92}, ann_one_gen_off_cb),
        lamp(6240, {111, 92}, ann_air_cond_cb), lamp(6256, {20, 104}, ann_park_brake_cb),
        lamp(6272, {81, 104}, ann_one_gen_off_cb), lamp(6288, {20, 116}, ann_one_gen_off_cb),
        lamp(6293, {111, 116}, ann_doors_cb, 0x364)},
       {}},
      {&gauge_ind, 68, ind_callback,
       {still(8192, 0x1, fail_20_3), lamp(8208, {36, 1}, ind_fi_stop_cb),
        lamp(8224, {1, 70}, ind_l_apr_cb), lamp(8240, {36, 70}, ind_r_apr_cb),
        lamp(8256, {1, 87}, ind_autocoarsen_high_cb), lamp(8272, {36, 87}, ind_autocoarsen_low_cb),
        lamp(8288, {1, 105}, ind_l_ign_cb), lamp(8304, {36, 105}, ind_r_ign_cb),
        lamp(8320, {1, 18}, ind_l_beta_cb), lamp(8336, {36, 18}, ind_r_beta_cb)},
       {}},
      {&gauge_gear, 79, gear_callback,
       {still(8448, 0x1, nullptr), {icon, 8464, {24, 54}, 0x3, nullptr, 2, gear_lever_cb, 0},
        {icon, 8480, {24, 54}, 0x7, fail_20_3, 2, gear_transit_cb, 0},
        lamp(8496, {4, 28}, gear_left_lamp_cb), lamp(8512, {21, 15}, gear_nose_lamp_cb),
        lamp(8528, {37, 28}, gear_right_lamp_cb)},
       {{54, 91, 14, 26, gear_test_click, 0}, {14, 29, 34, 100, nullptr, 0x10022}}},
  };
}

TEST(AlertingRecords, FollowTheirElementAndRectangleTables) {
  for (const GaugeRows& t : tables()) {
    const GaugeHeader& g = *t.gauge;
    SCOPED_TRACE(g.name);
    EXPECT_EQ(g.default_size_mm, t.size_mm);
    EXPECT_EQ(g.callback, t.callback);
    ASSERT_NE(g.elements[0], nullptr);
    EXPECT_EQ(g.elements[1], nullptr);

    Element* e = g.elements[0];
    for (size_t n = 0; n < t.elements.size(); ++n) {
      SCOPED_TRACE("element " + std::to_string(n));
      ASSERT_NE(e, nullptr);
      const ElementRow& r = t.elements[n];
      EXPECT_EQ(e->kind, r.kind);
      EXPECT_EQ(e->bitmap, r.bitmap);
      EXPECT_EQ(e->position.x, r.at.x);
      EXPECT_EQ(e->position.y, r.at.y);
      EXPECT_EQ(e->image_flags, r.flags);
      EXPECT_EQ(e->failures, r.failures);
      EXPECT_EQ(e->owner, &g);
      if (e->kind == icon) {
        const IconElement& i = as<IconElement>(e);
        EXPECT_EQ(i.frame_count, r.frames);
        EXPECT_EQ(i.callback, r.callback);
        EXPECT_EQ(i.var.token, r.token);
        EXPECT_EQ(i.switch_type, 0u);
      }
      // A chain: each element holds the next as its only child, the last none.
      Element* next = nullptr;
      if (e->children) {
        next = e->children[0];
        EXPECT_EQ(e->children[1], nullptr);
      }
      if (n + 1 == t.elements.size()) {
        EXPECT_EQ(next, nullptr);
      }
      e = next;
    }

    const MouseRect* m = g.mouse_rects;
    ASSERT_EQ(m->kind, parent);
    EXPECT_EQ(m->cursor, -1);
    ++m;
    for (const RectRow& r : t.rects) {
      SCOPED_TRACE("rectangle at " + std::to_string(r.x) + "," + std::to_string(r.y));
      ASSERT_EQ(m->kind, child);
      EXPECT_EQ(m->x, r.x);
      EXPECT_EQ(m->y, r.y);
      EXPECT_EQ(m->w, r.w);
      EXPECT_EQ(m->h, r.h);
      EXPECT_EQ(m->cursor, 5);
      EXPECT_EQ(m->mouse_flags, 0x20000000u);
      EXPECT_EQ(m->function, r.function);
      EXPECT_EQ(m->key_event, r.key);
      ++m;
    }
    EXPECT_EQ(m->kind, end_parent);
    EXPECT_EQ((m + 1)->kind, end_of_list);
  }
}

// ---- the logic, through the gauge callbacks ----

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr uint32_t flash_on_ms = 101500, flash_off_ms = 102500;

class Alerting : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = save_cockpit_state();
    dc_bus_powered = 1;
    avionics_powered = 1;
    gpws_gs_alert = 0;
    gpws_gs_inhibited = 0;
    gpws_test_running = 0.0;
    gpws_test_terrain_lamp = 0;
    gpws_test_phase = 0.0;
    tcas_mode = 0.0;
    tcas_test_phase = 0.0;
    native_clock_set(flash_on_ms);
  }
  void TearDown() override {
    restore_cockpit_state(saved_);
    native_clock_set(100000);
  }

  // One GPWS update at radio altitude `ra_ft` with the host's values; VS in
  // ft/min (host units are ft/min divided by 0.76884375).
  void gpws_update(double ra_ft, double vs_fpm, double ias_kt, double flap, double gear,
                   double gs_dev = 0, double gs_flag = 0) {
    radio_altitude_ft = ra_ft;
    host.values[0x41] = vs_fpm / 0.76884375;
    host.values[0x3d] = ias_kt;
    host.values[0x149] = flap;
    host.values[0x2c] = gs_flag;
    host.values[0x29] = gs_dev;
    host.values[0x14d] = gear;
    gpws_callback(&gauge_gpws, service_pre_update, 0);
  }

  RecordingHost host;
  CockpitState saved_;
};

// 245 ft exactly comes from no altitude the host can report: it is the top of
// the lower too-low band (excluded) and the foot of the upper one (included),
// where the floor at 160 kt is 245 ft itself. Descending, flash on: the warning
// lamp says whether a too-low mode fired.
TEST_F(Alerting, TooLowBandsMeetAt245Feet) {
  struct Row {
    double ra_ft, ias_kt, flap, gear;
    int32_t lamp;
    const char* why;
  };
  const Row rows[] = {
      {245, 160, 16383, 16383, 0, "the floor is 245 ft and RA is not below it"},
      {245, 160.5, 16383, 16383, 1, "the floor has risen to 249.2 ft"},
      {245, 251, 16383, 16383, 1, "above 250 kt"},
      {std::nextafter(245.0, 0.0), 160, 16383, 16383, 1, "the lower band at 160 kt"},
      {245, 150, 0, 16381, 0, "too-low-flap belongs to the lower band only"},
      {std::nextafter(245.0, 0.0), 150, 0, 16381, 1, "too-low-flap just below 245 ft"},
  };
  for (const Row& r : rows) {
    gpws_update(r.ra_ft, -500, r.ias_kt, r.flap, r.gear);
    EXPECT_EQ(gpws_warning_lamp, r.lamp) << r.ra_ft << " ft, " << r.ias_kt << " kt: " << r.why;
    EXPECT_EQ(gpws_gs_alert, 0);
  }
}

// The modes are worked out whatever the power and the flash phase; only the
// lamps (and the calls) need the avionics, and the warning lamp flag follows
// the clock's own phase.
TEST_F(Alerting, ModesAreWorkedOutWithoutPowerAndLampFollowsTheClock) {
  avionics_powered = 0;
  gpws_update(150, -4000, 100, 16383, 16380, -150);  // pull-up and glide slope
  EXPECT_EQ(gpws_gs_alert, 1);
  EXPECT_EQ(gpws_warning_lamp, 1);
  EXPECT_EQ(gpws_gs_lamp_cb(nullptr), -1.0);
  EXPECT_EQ(gpws_terrain_lamp_cb(nullptr), -1.0);

  avionics_powered = 1;
  native_clock_set(flash_off_ms);
  gpws_update(150, -4000, 100, 16383, 16380, -150);
  EXPECT_EQ(gpws_gs_alert, 1);
  EXPECT_EQ(gpws_warning_lamp, 0);
  EXPECT_EQ(gpws_gs_lamp_cb(nullptr), 0.0);
  EXPECT_EQ(gpws_terrain_lamp_cb(nullptr), -1.0);
}

// A value no rule expects matches none: NaN radio altitude, vertical speed or
// deviation fires no mode.
TEST_F(Alerting, NotANumberFiresNoMode) {
  gpws_update(nan_value, -20000, 300, 0, 0, -500, 1);
  EXPECT_EQ(gpws_warning_lamp, 0);
  EXPECT_EQ(gpws_gs_alert, 0);
  gpws_update(150, nan_value, 300, 0, 0, nan_value, 1);
  EXPECT_EQ(gpws_warning_lamp, 0);
  EXPECT_EQ(gpws_gs_alert, 0);
}

// The self-test's state window by window, the avionics off: the once-flags are
// set on entering a window all the same, and the end clears everything.
TEST_F(Alerting, SelfTestStateWithoutPower) {
  avionics_powered = 0;
  native_clock_set(200000);
  gpws_terrain_click(nullptr, 0);
  ASSERT_EQ(gpws_test_running, 1.0);
  struct Row {
    uint32_t elapsed_ms;
    double phase;
    int32_t terrain_lamp, gs_voiced, pullup_voiced;
  };
  const Row rows[] = {
      {0, 1, 0, 1, 0},    {1000, 2, 0, 1, 0}, {2000, 2, 1, 1, 1}, {3499, 2, 1, 1, 1},
      {3500, 2, 0, 1, 0}, {4000, 2, 1, 1, 1}, {5500, 2, 0, 1, 0}, {6000, 2, 1, 1, 1},
      {7499, 2, 1, 1, 1}, {7500, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    native_clock_set(200000 + r.elapsed_ms);
    gpws_update(0, 0, 0, 16383, 16383);
    EXPECT_EQ(gpws_test_phase, r.phase) << r.elapsed_ms << " ms";
    EXPECT_EQ(gpws_test_terrain_lamp, r.terrain_lamp) << r.elapsed_ms << " ms";
    EXPECT_EQ(gpws_test_gs_voiced, r.gs_voiced) << r.elapsed_ms << " ms";
    EXPECT_EQ(gpws_test_pullup_voiced, r.pullup_voiced) << r.elapsed_ms << " ms";
  }
  EXPECT_EQ(gpws_test_running, 0.0);
}

// The traffic test's phase, which only the vertical speed indicator shows: 1
// below 3 s, 2 below 6 s, 0 at the end and whenever the avionics are off.
TEST_F(Alerting, TrafficTestPhase) {
  host.values[0x3c] = 0;
  native_clock_set(300000);
  tcas_callback(&gauge_tcas, service_pre_update, 0);
  ASSERT_EQ(tcas_mode, 1.0);
  tcas_test_click(nullptr, 0);
  struct Row {
    uint32_t elapsed_ms;
    double phase, mode;
  };
  for (Row r : {Row{0, 1, 2}, Row{2999, 1, 2}, Row{3000, 2, 2}, Row{5999, 2, 2}, Row{6000, 0, 0}}) {
    native_clock_set(300000 + r.elapsed_ms);
    tcas_callback(&gauge_tcas, service_pre_update, 0);
    EXPECT_EQ(tcas_test_phase, r.phase) << r.elapsed_ms << " ms";
    EXPECT_EQ(tcas_mode, r.mode) << r.elapsed_ms << " ms";
  }
  tcas_callback(&gauge_tcas, service_pre_update, 0);
  EXPECT_EQ(tcas_mode, 1.0);

  tcas_test_click(nullptr, 0);
  tcas_callback(&gauge_tcas, service_pre_update, 0);
  ASSERT_EQ(tcas_test_phase, 1.0);
  avionics_powered = 0;
  tcas_callback(&gauge_tcas, service_pre_update, 0);
  EXPECT_EQ(tcas_test_phase, 0.0);
  EXPECT_EQ(tcas_mode, -1.0);
  EXPECT_EQ(tcas_test_click(nullptr, 0), 1);
  EXPECT_EQ(tcas_mode, -1.0);
}

// Registration and refresh order of the gauges' own slots.
TEST_F(Alerting, SlotsInTheirTableOrder) {
  struct Row {
    GaugeHeader* gauge;
    std::vector<uint32_t> tokens;
  };
  const Row rows[] = {
      {&gauge_gpws, {0x41, 0x3d, 0x149, 0x2c, 0x29, 0x14d}},
      {&gauge_tcas, {0x3c}},
      {&gauge_ann, {0x83, 0xa6, 0x143, 0x36}},
      {&gauge_ind, {0x14d, 0x14a, 0x3d, 0x80, 0xa3, 0x233, 0x23d}},
      {&gauge_gear, {0x14d, 0x14e, 0x14c, 0x14b}},
  };
  for (const Row& r : rows) {
    host.registered.clear();
    host.refreshed.clear();
    r.gauge->callback(r.gauge, service_install, 0);
    r.gauge->callback(r.gauge, 3, 0);  // any other service does nothing
    r.gauge->callback(r.gauge, service_pre_update, 0);
    EXPECT_EQ(host.registered, r.tokens) << r.gauge->name;
    EXPECT_EQ(host.refreshed, r.tokens) << r.gauge->name;
  }
}

}  // namespace
