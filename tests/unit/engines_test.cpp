// The engine instruments where a scenario cannot look: that each engine 2
// dial is its engine 1 dial with only its own host variable, that every
// needle's table turns it one way round as its value grows (the oil
// temperature table kept highest value first), the readout's unclamped
// answer, the RPM1 callback's variable order and the records it shares with
// the power quadrant, and the main door step's state table state by state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "gauges/engines/engines.h"
#include "host/render_needle.h"
#include "tests/unit/support.h"

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

uint32_t token_of(Element* e) {
  switch (e->kind) {
    case needle: return as<NeedleElement>(e).var.token;
    case string: return as<StringElement>(e).vars[0].token;
    default: return 0;
  }
}

struct DialPair {
  GaugeHeader* engine1;
  GaugeHeader* engine2;
  std::vector<uint32_t> tokens1, tokens2;  // per element, drawing order
};

// Engine 2's dial holds engine 1's records, element by element, but for its
// owner, its host variables and (RPM only) the needle callback that keeps its
// own engine's flag.
TEST(EngineDials, EngineTwoIsEngineOneWithItsOwnHostVariables) {
  const DialPair pairs[] = {
      {&gauge_trq1, &gauge_trq2, {0, 0x194}, {0, 0x1bb}},
      {&gauge_tgt1, &gauge_tgt2, {0, 0x277, 0x277}, {0, 0x28a, 0x28a}},
      {&gauge_rpm1, &gauge_rpm2, {0, 0x270}, {0, 0x283}},
      {&gauge_prop1, &gauge_prop2, {0, 0x271}, {0, 0x284}},
      {&gauge_ff1, &gauge_ff2, {0, 0x27e}, {0, 0x291}},
      {&gauge_fq1, &gauge_fq2, {0, 0x130}, {0, 0x12f}},
      {&gauge_oil1, &gauge_oil2, {0, 0x94, 0x93, 0}, {0, 0xb7, 0xb6, 0}},
      {&gauge_poil1, &gauge_poil2, {0, 0x94, 0x93, 0}, {0, 0xb7, 0xb6, 0}},
  };
  for (const DialPair& p : pairs) {
    SCOPED_TRACE(p.engine1->name);
    std::vector<Element*> one = gauge_elements(*p.engine1), two = gauge_elements(*p.engine2);
    ASSERT_EQ(one.size(), p.tokens1.size());
    ASSERT_EQ(two.size(), p.tokens2.size());
    EXPECT_EQ(p.engine1->default_size_mm, p.engine2->default_size_mm);
    EXPECT_EQ(p.engine2->callback, nullptr);
    for (size_t i = 0; i < one.size(); ++i) {
      SCOPED_TRACE("element " + std::to_string(i));
      Element* a = one[i];
      Element* b = two[i];
      EXPECT_EQ(token_of(a), p.tokens1[i]);
      EXPECT_EQ(token_of(b), p.tokens2[i]);
      EXPECT_EQ(a->kind, b->kind);
      EXPECT_EQ(a->bitmap, b->bitmap);
      EXPECT_EQ(a->position.x, b->position.x);
      EXPECT_EQ(a->position.y, b->position.y);
      EXPECT_EQ(a->offset.x, b->offset.x);
      EXPECT_EQ(a->offset.y, b->offset.y);
      EXPECT_EQ(a->failures, b->failures);
      EXPECT_EQ(a->image_flags, b->image_flags);
      if (a->kind == needle) {
        const NeedleElement& na = as<NeedleElement>(a);
        const NeedleElement& nb = as<NeedleElement>(b);
        EXPECT_EQ(na.table, nb.table) << "one table per quantity";
        EXPECT_EQ(na.table_count, nb.table_count);
        EXPECT_EQ(na.max_turn_deg, 6u);
        EXPECT_EQ(nb.max_turn_deg, 6u);
        if (p.engine1 == &gauge_rpm1) {
          EXPECT_EQ(na.callback, &rpm1_needle_cb);
          EXPECT_EQ(nb.callback, &rpm2_needle_cb);
        } else {
          EXPECT_EQ(na.callback, nb.callback) << "one callback per quantity";
        }
      }
      if (a->kind == string) {
        const StringElement& sa = as<StringElement>(a);
        const StringElement& sb = as<StringElement>(b);
        EXPECT_EQ(sa.callback, sb.callback);
        EXPECT_STREQ(sa.font_face, sb.font_face);
        EXPECT_EQ(std::memcmp(&sa.box_w, &sb.box_w,
                              offsetof(StringElement, font_face) - offsetof(StringElement, box_w)),
                  0);
        EXPECT_EQ(sa.char_count, sb.char_count);
      }
    }
  }
}

// Every needle of the group, read as the host reads its table: the points
// taken in ascending order of value, each an angle seen from the needle's
// position. Each table turns its needle one way round, never back, as the
// value grows, and the host's angle at each point aims at that point,
// whichever way the table is stored.
TEST(EngineDials, EveryNeedleTurnsOneWayAsItsValueGrows) {
  GaugeHeader* gauges[] = {&gauge_trq1, &gauge_tgt1, &gauge_rpm1, &gauge_prop1, &gauge_ff1,
                           &gauge_fq1,  &gauge_oil1, &gauge_poil2, &gauge_ctrs, &gauge_flap};
  int needles = 0;
  for (GaugeHeader* g : gauges) {
    for (Element* e : gauge_elements(*g)) {
      if (e->kind != needle) continue;
      ++needles;
      const NeedleElement& n = as<NeedleElement>(e);
      SCOPED_TRACE(std::string(g->name) + " needle at (" + std::to_string(e->position.x) + "," +
                   std::to_string(e->position.y) + ")");
      ASSERT_NE(n.table, nullptr);
      NeedleDial dial = needle_dial(n);
      ASSERT_EQ(dial.degrees.size(), n.table_count);
      // The lower oil arc reads left to right under the pivot: counter-clockwise.
      const double way = dial.degrees.back() > dial.degrees.front() ? 1.0 : -1.0;
      for (size_t i = 1; i < dial.degrees.size(); ++i) {
        EXPECT_LT(dial.values[i - 1], dial.values[i]);
        EXPECT_GT(way * (dial.degrees[i] - dial.degrees[i - 1]), 0.0)
            << "back between points " << i - 1 << " and " << i;
      }
      for (uint32_t i = 0; i < n.table_count; ++i) {
        const NonlinearityEntry& p = n.table[i];
        double want = std::atan2(p.point.y - e->position.y, p.point.x - e->position.x) * 180.0 /
                      3.14159265358979323846;
        double got = std::remainder(needle_angle(dial, p.value) - want, 360.0);
        EXPECT_NEAR(got, 0.0, 1e-9) << "value " << p.value;
      }
    }
  }
  EXPECT_EQ(needles, 13);
}

TEST(EngineDials, OilTemperatureTableIsKeptHighestValueFirst) {
  const NeedleElement& temp = as<NeedleElement>(gauge_elements(gauge_oil1)[2]);
  ASSERT_EQ(temp.table_count, 5u);
  EXPECT_EQ(temp.table[0].value, 150.0);
  EXPECT_EQ(temp.table[4].value, -50.0);
  EXPECT_EQ(as<NeedleElement>(gauge_elements(gauge_poil1)[2]).table, temp.table);
}

// The readout answers the temperature as computed, not clamped, whatever it
// shows.
TEST(TgtReadout, AnswersTheTemperatureUnclamped) {
  struct Case {
    double rankine;
    int32_t avionics;
    double answer;
    const char* text;
  };
  const Case cases[] = {
      {2700, 1, 1079.628, "999"},
      {0, 1, -240.372, "-99"},
      {2000, 0, 737.4057777777778, "   "},
      {nan_value, 1, nan_value, "   "},
      {-std::numeric_limits<double>::infinity(), 1, -std::numeric_limits<double>::infinity(), "   "},
  };
  const CockpitState saved = save_cockpit_state();
  for (GaugeHeader* g : {&gauge_tgt1, &gauge_tgt2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(g->name) + " at " + std::to_string(c.rankine));
      StringElement readout = as<StringElement>(gauge_elements(*g)[1]);
      char text[8] = "xxxxxxx";
      readout.text = text;
      readout.vars[0].current = c.rankine;
      avionics_powered = c.avionics;
      double got = readout.callback(&readout.head);
      if (std::isnan(c.answer)) {
        EXPECT_TRUE(std::isnan(got));
      } else if (std::isinf(c.answer)) {
        EXPECT_EQ(got, c.answer);
      } else {
        EXPECT_NEAR(got, c.answer, 1e-9);
      }
      EXPECT_STREQ(text, c.text);
    }
  }
  restore_cockpit_state(saved);
}

class Rpm1Logic : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = save_cockpit_state(); }
  void TearDown() override { restore_cockpit_state(saved_); }
  static void service(int32_t code) { gauge_rpm1.callback(&gauge_rpm1, code, 0); }

 private:
  CockpitState saved_;
};

TEST_F(Rpm1Logic, RegistersAndRefreshesItsNineVariablesInOrderAndNothingElse) {
  RecordingHost host;
  const std::vector<uint32_t> order = {0x364, 0x3c, 0x83, 0xa6, 0x82, 0xa5, 0x80, 0xa3, 0x340};
  service(service_install);
  EXPECT_EQ(host.registered, order);
  EXPECT_TRUE(host.refreshed.empty());
  EXPECT_TRUE(host.keys.empty());
  host.clear();
  for (int32_t code : {0, 1, 3, 4, 5, 7, 8, 10, 13, -1}) service(code);
  EXPECT_TRUE(host.registered.empty());
  EXPECT_TRUE(host.refreshed.empty());
  EXPECT_TRUE(host.keys.empty());
  service(service_pre_update);
  EXPECT_EQ(host.refreshed, order);
}

// The power quadrant keeps the engine logic's own two condition-lever records
// fresh: what its refresh reads is what the logic's slots hold.
TEST_F(Rpm1Logic, SharesItsConditionLeverRecordsWithThePowerQuadrant) {
  RecordingHost host;
  EXPECT_EQ(rpm1_cond1_lever.token, 0x82u);
  EXPECT_EQ(rpm1_cond2_lever.token, 0xa5u);
  host.values[0x82] = 1234;
  host.values[0xa5] = 4321;
  service(service_pre_update);
  EXPECT_EQ(rpm1_cond1_lever.current, 1234);
  EXPECT_EQ(rpm1_cond2_lever.current, 4321);
  host.values[0x82] = 11;
  host.values[0xa5] = 22;
  host.clear();
  gauge_pwr.callback(&gauge_pwr, service_pre_update, 0);
  EXPECT_EQ(host.refreshed, (std::vector<uint32_t>{0xa5, 0x82}));
  EXPECT_EQ(rpm1_cond1_lever.current, 11);
  EXPECT_EQ(rpm1_cond2_lever.current, 22);
}

// Each row of the door's table from each state, and the values that match no
// row: on the ground unless said, both engines low and their levers at fuel
// off, so that no other step speaks.
TEST_F(Rpm1Logic, MainDoorStateTable) {
  using S = MainDoorState;
  struct Case {
    S from;
    double on_ground, door, gen1, gen2;
    bool toggles;
    S to;
  };
  const Case cases[] = {
      {S::initial, 1, 0, 0, 0, true, S::generators_off},
      {S::initial, 1, 1, 0, 0, false, S::initial},  // already open: waits on
      {S::initial, 1, 0, 1, 0, false, S::initial},
      {S::initial, 1, 1, 0, 1, false, S::initial},
      {S::generator_on, 1, 0, 0, 0, true, S::generators_off},
      {S::generator_on, 1, 1, 0, 0, false, S::generators_off},
      {S::generator_on, 1, 0, 1, 1, false, S::generator_on},
      {S::generator_on, 1, 1, 1, 0, false, S::generator_on},
      {S::generators_off, 1, 1, 1, 0, true, S::generator_on},
      {S::generators_off, 1, 1, 0, 5, true, S::generator_on},
      {S::generators_off, 1, 0, 0, 1, false, S::generator_on},
      {S::generators_off, 1, 0, 0, 0, false, S::generators_off},
      {S::generators_off, 1, 1, 0, 0, false, S::generators_off},
      {S::generators_off, 1, 0.5, 1, 0, false, S::generators_off},  // the door in between
      {S::generator_on, 1, 2, 0, 0, false, S::generator_on},
      {S::initial, 0, 0, 0, 0, false, S::initial},  // in the air
      {S::generators_off, 0, 1, 1, 1, false, S::generators_off},
      {S::generators_off, -1, 1, 1, 1, true, S::generator_on},  // any non-zero is the ground
      {S::initial, nan_value, 0, 0, 0, false, S::initial},
      {S::initial, 1, nan_value, 0, 0, false, S::initial},
      {S::initial, 1, 0, nan_value, 0, false, S::initial},  // neither off nor on
      {S::generators_off, 1, 1, nan_value, 0, false, S::generators_off},
      {S::generators_off, 1, 1, nan_value, 1, true, S::generator_on},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from state " + std::to_string(static_cast<int>(c.from)) + ", ground " +
                 std::to_string(c.on_ground) + ", door " + std::to_string(c.door) + ", generators " +
                 std::to_string(c.gen1) + " " + std::to_string(c.gen2));
    RecordingHost host;
    host.values = {{0x3c, c.on_ground}, {0x364, c.door}, {0x83, c.gen1}, {0xa6, c.gen2}};
    engine1_rpm_low = 1;
    engine2_rpm_low = 1;
    both_low_level = 16384;
    main_door_state = c.from;
    service(service_pre_update);
    EXPECT_EQ(main_door_state, c.to);
    if (c.toggles) {
      EXPECT_EQ(host.keys, (std::vector<std::pair<uint32_t, int32_t>>{{0x10355, 1}}));
    } else {
      EXPECT_TRUE(host.keys.empty());
    }
  }
}

}  // namespace
