// The electronic flight displays, driven directly through the module's static
// library with the tests' recording host: what the scenarios cannot reach (the
// shape of the chains, readouts at values no host variable can produce, the
// climb profile met through shared state).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "gauges/displays/displays.h"
#include "tests/unit/support.h"

namespace {

// Walks the first-child links from the gauge's root, which is depth 0. A depth past the end of the
// chain gives null, so callers that dereference the result must know the chain is long enough.
Element* at_depth(GaugeHeader& g, int depth) {
  Element* e = g.elements[0];
  for (int i = 0; i < depth && e != nullptr; ++i) e = e->children ? e->children[0] : nullptr;
  return e;
}

// Counts the elements along the first-child path. A second child would be missed by the count, so
// each child list is also checked to end after its first entry.
int chain_length(GaugeHeader& g) {
  int n = 0;
  for (Element* e = g.elements[0]; e != nullptr; e = e->children ? e->children[0] : nullptr) {
    if (e->children) {
      EXPECT_EQ(e->children[1], nullptr) << g.name << " depth " << n;
    }
    ++n;
  }
  return n;
}

// The root's flags are held apart from those shared by the elements below it. The failure list is
// compared by address, so an equal copy would not pass.
struct ChainCase {
  GaugeHeader* gauge;
  int length;
  uint32_t root_flags, child_flags;
  const FailureRecord* failures;
};

TEST(DisplayChains, AreSingleChainsWithTheirFlagsAndFailureLists) {
  const ChainCase cases[] = {
      {&gauge_pfd, 22, 0x5, 0x7, fail_20_3},
      {&gauge_nd, 25, 0x5, 0x7, fail_nd},
      {&gauge_asi, 5, 0x4001, 0x4003, fail_20_2_6_1},
  };
  for (const ChainCase& c : cases) {
    // This must stop the test on a mismatch: with a shorter chain, at_depth would answer null in
    // the loop below and be dereferenced.
    ASSERT_EQ(chain_length(*c.gauge), c.length) << c.gauge->name;
    EXPECT_EQ(c.gauge->elements[1], nullptr);
    for (int d = 0; d < c.length; ++d) {
      Element* e = at_depth(*c.gauge, d);
      EXPECT_EQ(e->owner, c.gauge) << c.gauge->name << " depth " << d;
      EXPECT_EQ(e->failures, c.failures) << c.gauge->name << " depth " << d;
      // The hidden bit is masked out, so the comparison holds whether or not an element is hidden
      // at the moment.
      EXPECT_EQ(e->image_flags & ~hidden, d == 0 ? c.root_flags : c.child_flags)
          << c.gauge->name << " depth " << d;
      // Holds both ways: a string element has bitmap -1, and an element of another kind must not.
      EXPECT_EQ(e->kind == string, e->bitmap == -1) << c.gauge->name << " depth " << d;
    }
  }
}

TEST(DisplayRects, TooltipLiesBetweenParentAndFirstChild) {
  // The rectangles form one flat list in which a parent's contents run up to its end_parent entry,
  // so the indices below depend on the order of the entries.
  MouseRect* r = gauge_nd.mouse_rects;
  ASSERT_EQ(r[0].kind, parent);
  ASSERT_EQ(r[1].kind, tooltip);
  EXPECT_STREQ(r[1].tooltip_text, "Present Heading: %1!03d!");
  EXPECT_EQ(r[1].key_event, 1u);
  auto* args = static_cast<TooltipArgs*>(r[1].argument);
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->var.token, 0x53u);
  EXPECT_EQ(args->scale, 1.0);
  EXPECT_EQ(r[2].kind, child);
  EXPECT_EQ(r[2].key_event, 0x10158u);
  EXPECT_EQ(r[3].key_event, 0x10157u);
  EXPECT_EQ(r[4].kind, end_parent);
  EXPECT_EQ(r[5].kind, end_of_list);
  EXPECT_EQ(gauge_asi.mouse_rects[0].help_id, 43778u);
  EXPECT_EQ(gauge_pfd.mouse_rects[1].kind, end_parent);
}

// Calls a string callback with a buffer of the host's size (characters + 1)
// inside guard bytes; answers the text and fails if a guard byte changed.
std::string readout(GaugeHeader& g, int depth) {
  auto& s = as<StringElement>(at_depth(g, depth));
  // For 4 characters this is 21 bytes: 0 to 4 are zeroed for the text and its terminator, and 5 to
  // 20 stay '#' as guards.
  std::vector<char> buffer(s.char_count + 1 + 16, '#');
  std::memset(buffer.data(), 0, s.char_count + 1);
  s.text = buffer.data();
  s.callback(&s.head);
  // The buffer dies with this function, while the element belongs to the gauge and would keep a
  // dangling pointer.
  s.text = nullptr;
  for (size_t i = s.char_count + 1; i < buffer.size(); ++i)
    EXPECT_EQ(buffer[i], '#') << g.name << " depth " << depth << " wrote past its buffer";
  // The bounded length keeps the read inside the text area even when the callback leaves no
  // terminator there.
  return std::string(buffer.data(), strnlen(buffer.data(), s.char_count + 1));
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(DisplayReadouts, StayWithinTheirCharacterCounts) {
  struct Case {
    double value;
    const char* ra;  // radio altitude readout, 4 characters
    const char* dh;  // decision height readout, 5 characters
  };
  // Both readouts drop the fraction toward zero, so -3.7 shows -3. Radio altitude stops at -999
  // and goes blank from 2500 up and for nan; decision height is held within -99 to 999 and shows
  // nan as 0.
  const Case cases[] = {
      {0.0, "   0", "DH  0"},      {5.0, "   5", "DH  5"},
      {995.0, " 995", "DH995"},    {1000.0, "1000", "DH999"},
      {-3.7, "  -3", "DH -3"},     {-999.9, "-999", "DH-99"},
      {-1000.0, "-999", "DH-99"},  {-1e300, "-999", "DH-99"},
      {2499.9, "2499", "DH999"},   {2500.0, "    ", "DH999"},
      {1e300, "    ", "DH999"},    {inf, "    ", "DH999"},
      {-inf, "-999", "DH-99"},     {nan, "    ", "DH  0"},
  };
  // The callbacks read module-wide state, so it is put back afterwards to keep these values out of
  // other tests.
  const CockpitState saved = save_cockpit_state();
  for (const Case& c : cases) {
    radio_altitude_ft = c.value;
    decision_height = c.value;
    EXPECT_EQ(readout(gauge_pfd, 9), c.ra) << c.value;
    EXPECT_EQ(readout(gauge_pfd, 15), c.dh) << c.value;
  }
  restore_cockpit_state(saved);
}

TEST(DisplayReadouts, ThreeDigitReadoutsShowTheNearestValueThatFits) {
  struct Case {
    double value;
    const char* shown;
  };
  // Fractions are cut, not rounded: 999.5 stays 999. The minus sign takes one of the three places,
  // so -5 becomes -05 and anything lower than -99 is held there.
  const Case cases[] = {{0, "000"}, {7.9, "007"},   {359.99, "359"}, {999.5, "999"},
                        {1000, "999"}, {1e12, "999"}, {-5, "-05"},    {-150, "-99"},
                        {nan, "000"},  {-inf, "-99"}};
  const CockpitState saved = save_cockpit_state();
  for (const Case& c : cases) {
    tas_kt = c.value;
    EXPECT_EQ(readout(gauge_nd, 21), c.shown) << c.value;
    as<StringElement>(at_depth(gauge_nd, 9)).vars[0].current = c.value;
    EXPECT_EQ(readout(gauge_nd, 9), c.shown) << c.value;
    // This readout scales its variable by the factor divided out here. Only values beyond 100 in
    // magnitude are compared, and none of those lies where a rounding error in the round trip
    // could change the digits shown.
    as<StringElement>(at_depth(gauge_nd, 23)).vars[0].current = c.value / 1.944012441679627;
    if (!std::isnan(c.value) && std::fabs(c.value) > 100) {
      EXPECT_EQ(readout(gauge_nd, 23), c.shown) << c.value;
    }
  }
  restore_cockpit_state(saved);
}

TEST(DisplayReadouts, DmeReadsDashesOutOfRangeAndWithoutADistance) {
  struct Case {
    double nm;
    const char* miles;
    const char* point;
    const char* tenths;
  };
  // Between 0 and 200, both excluded, all three parts show and the tenths are cut: 12.34 gives 3.
  // Exactly 0 keeps its miles but dashes the point and tenths; 200, negatives, nan and inf dash
  // everything.
  const Case cases[] = {
      {12.34, "D 12", ".", "3"}, {199.9, "D199", ".", "9"}, {0.05, "D  0", ".", "0"},
      {0.0, "D  0", "-", "-"},   {200.0, "D---", "-", "-"}, {-0.1, "D---", "-", "-"},
      {nan, "D---", "-", "-"},   {inf, "D---", "-", "-"},
  };
  for (const Case& c : cases) {
    // Miles, point and tenths are separate elements, each with its own variable, so the distance
    // has to be set in all three.
    for (int depth : {10, 11, 12}) as<StringElement>(at_depth(gauge_nd, depth)).vars[0].current = c.nm;
    EXPECT_EQ(readout(gauge_nd, 12), c.miles) << c.nm;
    EXPECT_EQ(readout(gauge_nd, 11), c.point) << c.nm;
    EXPECT_EQ(readout(gauge_nd, 10), c.tenths) << c.nm;
  }
}

// The DH legend's start of the alert with radio altitudes exactly at its edges,
// which no host altitude reaches through the 3.2804 factor.
TEST(DecisionHeightAlert, StartsOnlyOnStrictCrossings) {
  struct Step {
    double ra_ft;
    int32_t alert_after;
  };
  // The steps of a case run in order and build on each other, since the callback carries its block
  // and alert state from one call to the next.
  struct Case {
    const char* story;
    double dh_ft;
    std::vector<Step> steps;
  };
  // An alert needs an earlier altitude above the decision height, then one below it but not below
  // 11. In "below 11 blocks", 300 lifts the block and 10.99 restores it, so 100 starts nothing
  // although it is under 200.
  const Case cases[] = {
      {"at load: blocked until once above", 200, {{150, 0}, {199.9, 0}}},
      {"equal to the decision height neither allows nor starts", 200, {{200, 0}, {150, 0}}},
      {"above, then equal, then below", 200, {{200.1, 0}, {200, 0}, {199.9, 1}}},
      {"11 ft is not below 11", 200, {{300, 0}, {11, 1}}},
      {"below 11 blocks", 200, {{300, 0}, {10.99, 0}, {100, 0}}},
      {"a decision height of 11", 11, {{12, 0}, {10.9, 0}}},
      {"a decision height below 11 never alerts", 5, {{300, 0}, {6, 0}, {4, 0}}},
  };
  Element* legend = at_depth(gauge_pfd, 19);
  auto& cb = as<IconElement>(legend).callback;
  const CockpitState saved = save_cockpit_state();
  for (const Case& c : cases) {
    // Reset for each case; otherwise a block lifted in one story would let the next one alert too
    // early.
    dh_inhibit = 1.0;  // as at load
    dh_alert = 0;
    decision_height = c.dh_ft;
    for (const Step& s : c.steps) {
      radio_altitude_ft = s.ra_ft;
      cb(legend);
      EXPECT_EQ(dh_alert, s.alert_after) << c.story << " at " << s.ra_ft;
    }
  }
  restore_cockpit_state(saved);
}

// The road the glareshield's CLIMB button opens: the profile lives in shared
// state, the PFD's pre-update sends the vertical speed and pins the reference
// that the airspeed indicator's pointer shows and its knob cannot move.
TEST(ClimbProfile, PinsTheAirspeedReferenceThroughSharedState) {
  RecordingHost host;
  const CockpitState saved = save_cockpit_state();
  pfd_callback(&gauge_pfd, service_install, 0);
  Element* ref_pointer = at_depth(gauge_asi, 3);
  struct Row {
    int32_t mode;
    int32_t vs_fpm;
    double ref_kt;
  };
  for (const Row& r : {Row{1, 2500, 139.0}, Row{2, 2200, 160.0}, Row{3, 1500, 182.0}}) {
    climb_mode = r.mode;
    // Cleared so that the count below covers this one update, which must send a single key.
    host.keys.clear();
    pfd_callback(&gauge_pfd, service_pre_update, 0);
    ASSERT_EQ(host.keys.size(), 1u);
    EXPECT_EQ(host.keys[0], std::make_pair(0x101F4u, r.vs_fpm));
    EXPECT_EQ(as<NeedleElement>(ref_pointer).callback(ref_pointer), r.ref_kt);
    // The knob does move the reference, from 139 to 140 in mode 1, but only until the next
    // pre-update writes the profile's value again.
    asi_ref_inc_click(nullptr, mouse_stepper);
    EXPECT_EQ(speed_ref_kt, r.ref_kt + 1.0);
    pfd_callback(&gauge_pfd, service_pre_update, 0);
    EXPECT_EQ(speed_ref_kt, r.ref_kt);  // undone within one update
  }
  // Altitude hold with a zero target ends the profile; the reference stays.
  host.values[0x6c] = 1.0;
  host.values[0x78] = 0.0;
  // Not cleared again before the check below, so neither of the next two updates may send a
  // vertical speed.
  host.keys.clear();
  pfd_callback(&gauge_pfd, service_pre_update, 0);
  EXPECT_EQ(climb_mode, 0);
  pfd_callback(&gauge_pfd, service_pre_update, 0);
  EXPECT_TRUE(host.keys.empty());  // cleared before the climb step of the same update
  // 182 is what mode 3 pinned last.
  EXPECT_EQ(speed_ref_kt, 182.0);
  restore_cockpit_state(saved);
}

}  // namespace
