// The module's frame: generic routines, element flags, shared state.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "tests/unit/support.h"

namespace {

// Seven service calls on a gauge must reach the host as seven list calls, all on the first element
// of gauge_oh, whichever gauge was asked. A gauge that forwarded its own background would fail the
// element check below.
TEST(GenericRoutines, EveryGaugeForwardsTheOverheadBackground) {
  RecordingHost host;
  // A reference, not a copy, so it follows the recording as it is emptied and refilled for each
  // gauge.
  const auto& calls = host.list_calls;
  Element* oh_background = gauge_oh.elements[0];
  // The gauge list has no count; a null pointer ends it.
  for (GaugeHeader* const* g = Linkage.gauges; *g != nullptr; ++g) {
    host.clear();
    (*g)->query();
    (*g)->install(0x12345678);
    (*g)->initialize();
    (*g)->update();
    (*g)->generate(0xFFFFFFFF);
    (*g)->draw();
    (*g)->kill();
    // Slot and argument in call order. Slot 30 is skipped: draw lands on 29 and kill on 31. Only
    // install and generate carry a value through; the other five must record 0.
    const std::vector<std::pair<int, uint32_t>> expected = {
        {24, 0}, {25, 0x12345678}, {26, 0}, {27, 0}, {28, 0xFFFFFFFF}, {29, 0}, {31, 0}};
    // Fatal on purpose: the loop below indexes expected by the size of calls, so a surplus call
    // would read past its end.
    ASSERT_EQ(calls.size(), expected.size()) << (*g)->name;
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].slot, expected[i].first) << (*g)->name;
      EXPECT_EQ(calls[i].element, oh_background) << (*g)->name << " slot " << calls[i].slot;
      EXPECT_EQ(calls[i].value, expected[i].second) << (*g)->name;
    }
  }
}

TEST(GenericRoutines, DoNothingBeforeTheHostStoresItsTable) {
  RecordingHost host;
  // Cleared after the host object is built, so the gauge routines meet a null table address and
  // have to return without making a list call.
  ImportTable.panels.address = nullptr;
  gauge_str.query();
  gauge_str.install(1);
  EXPECT_TRUE(host.list_calls.empty());
}

TEST(ModuleRecords, LinkageAndImportTable) {
  EXPECT_EQ(Linkage.module_id, 0x13u);
  EXPECT_EQ(Linkage.version, 0x800u);
  EXPECT_EQ(Linkage.flags, 0u);
  EXPECT_EQ(Linkage.status, 0u);
  EXPECT_NE(Linkage.init, nullptr);
  EXPECT_NE(Linkage.deinit, nullptr);
  EXPECT_EQ(ImportTable.panels.id, 0x0Fu);
  // An entry with id 0 and a null address closes the import table.
  EXPECT_EQ(ImportTable.end.id, 0u);
  EXPECT_EQ(ImportTable.end.address, nullptr);
}

// A small chain: a -> b -> c, with b also holding a second child d.
struct Chain {
  // Members are initialised in declaration order, so children come before the arrays and parents
  // that point at them. Those pointers refer to this very object, so a copied Chain would still
  // point into the one it was copied from. The four flag values differ, and none contains the
  // hidden bit.
  StaticImageElement c = make_static(3, {0, 0}, nullptr, 0x3, nullptr);
  StaticImageElement d = make_static(4, {0, 0}, nullptr, 0x7, nullptr);
  Element* b_children[3] = {&c.head, &d.head, nullptr};
  StaticImageElement b = make_static(2, {0, 0}, nullptr, 0x5, nullptr, b_children);
  Element* a_children[2] = {&b.head, nullptr};
  StaticImageElement a = make_static(1, {0, 0}, nullptr, 0x1, nullptr, a_children);
};

// Depth 0 is the element passed in, and each further depth steps to the first child: from a, depth
// 1 is b and depth 2 is c. A depth beyond c must leave every flag alone.
TEST(ElementFlags, SetAndClearWalkTheFirstChildChain) {
  struct Row {
    int depth;
    uint32_t a, b, c, d;  // flags after setting `hidden` at that depth
  };
  const Row rows[] = {
      {0, 0x1 | hidden, 0x5, 0x3, 0x7},
      {1, 0x1, 0x5 | hidden, 0x3, 0x7},
      {2, 0x1, 0x5, 0x3 | hidden, 0x7},  // first child only: d untouched
      {3, 0x1, 0x5, 0x3, 0x7},           // past the end: nothing changes
      {9, 0x1, 0x5, 0x3, 0x7},
  };
  for (const Row& r : rows) {
    // A new chain for each row, so no flag carries over from the depth before.
    Chain ch;
    element_set_flags(&ch.a.head, r.depth, hidden);
    EXPECT_EQ(ch.a.head.image_flags, r.a) << "depth " << r.depth;
    EXPECT_EQ(ch.b.head.image_flags, r.b) << "depth " << r.depth;
    EXPECT_EQ(ch.c.head.image_flags, r.c) << "depth " << r.depth;
    EXPECT_EQ(ch.d.head.image_flags, r.d) << "depth " << r.depth;
    element_clear_flags(&ch.a.head, r.depth, hidden);
    for (Element* e : {&ch.a.head, &ch.b.head, &ch.c.head, &ch.d.head})
      EXPECT_EQ(e->image_flags & hidden, 0u) << "depth " << r.depth;
  }
  Chain ch;
  // 0x5 without 0x4 leaves 0x1, so bit 0 of b has to survive.
  element_clear_flags(&ch.a.head, 1, 0x4);  // clears only the bits asked
  EXPECT_EQ(ch.b.head.image_flags, 0x1u);
}

// The words on depths gathered and applied in one walk leave the flags the
// per-depth walk leaves, after any run of shows and hides, a broken chain
// included.
TEST(ElementFlags, ChainFlagsReachWhatThePerDepthWalkReaches) {
  struct Step {
    int depth;
    bool shown;
  };
  // The last word on a depth wins: 0 and 1 end shown, 2 ends hidden. Depths 3, 9 and -1 name no
  // element in the chain and must change nothing.
  const Step steps[] = {{0, false}, {2, false}, {1, false}, {3, false}, {2, true},
                        {9, false}, {1, true},  {-1, false}, {0, true}, {2, false}};
  for (bool broken : {false, true}) {
    Chain walked, once;
    // With b's children gone the walk ends at depth 1, so words on depth 2 can no longer reach c.
    if (broken) walked.b.head.children = once.b.head.children = nullptr;
    ChainFlags chain;
    for (const Step& s : steps) {
      if (s.depth >= 0)
        show_if(&walked.a.head, s.depth, s.shown);
      // The negative depth goes only to ChainFlags, which has to ignore it; the per-depth walk is
      // never given one here.
      chain.show_if(s.depth, s.shown);
      // Applied after every step without resetting chain, so words already applied are applied
      // again and must do no harm.
      chain.apply(&once.a.head);
      EXPECT_EQ(once.a.head.image_flags, walked.a.head.image_flags) << "depth " << s.depth;
      EXPECT_EQ(once.b.head.image_flags, walked.b.head.image_flags) << "depth " << s.depth;
      EXPECT_EQ(once.c.head.image_flags, walked.c.head.image_flags) << "depth " << s.depth;
      EXPECT_EQ(once.d.head.image_flags, walked.d.head.image_flags) << "depth " << s.depth;
    }
    EXPECT_EQ(once.c.head.image_flags & hidden, broken ? 0u : hidden);
    // This chain saw none of the steps in between, so it matches only if the gathered words hold
    // the whole end state.
    Chain fresh;  // all the words in one walk
    if (broken) fresh.b.head.children = nullptr;
    chain.apply(&fresh.a.head);
    for (auto [a, b] : {std::pair{&fresh.a, &walked.a}, std::pair{&fresh.b, &walked.b},
                        std::pair{&fresh.c, &walked.c}, std::pair{&fresh.d, &walked.d}})
      EXPECT_EQ(a->head.image_flags, b->head.image_flags);
    // Sets of depths: every member as one show or hide, the rest untouched.
    for (uint32_t set : {depth_set({0, 2}), depth_range(1, 3), depth_set({3})}) {
      for (bool shown : {false, true}) {
        // Bit d of a set stands for depth d. Trying 0 to 3 covers the three elements a walk can
        // reach, plus one depth past the end.
        for (int d = 0; d < 4; ++d)
          if ((set >> d & 1u) != 0) show_if(&walked.a.head, d, shown);
        shown ? chain.show_each(set) : chain.hide_each(set);
        chain.apply(&once.a.head);
        for (auto [a, b] : {std::pair{&once.a, &walked.a}, std::pair{&once.b, &walked.b},
                            std::pair{&once.c, &walked.c}, std::pair{&once.d, &walked.d}})
          EXPECT_EQ(a->head.image_flags, b->head.image_flags) << "set " << set << " shown " << shown;
      }
    }
  }
}

TEST(SharedCallbacks, SlidersAnswerTheirVariablesUnchanged) {
  // The 2.5 and -1.0 given to make_slider must not affect the answers: each callback returns the
  // current value of its own variable as it stands.
  SliderElement s = make_slider(head(slider, 9, {0, 0}, nullptr, 0x3, nullptr), var(0x61), 2.5,
                                var(0x62), -1.0, slider_x_cb, slider_y_cb);
  s.x_var.current = -127.25;
  s.y_var.current = 42.0;
  EXPECT_EQ(slider_x_cb(&s.head), -127.25);
  EXPECT_EQ(slider_y_cb(&s.head), 42.0);
  null_callback(&gauge_gop, service_install, 0);  // does nothing, for every service
  null_callback(&gauge_gop, service_pre_update, 0);
}

// These variables are shared by every test in the process, so this holds only while tests that
// write them put them back.
TEST(SharedState, InitialValuesAsAtPowerOn) {
  EXPECT_EQ(dc_bus_powered, 1);
  EXPECT_EQ(avionics_powered, 1);
  EXPECT_EQ(ext_power_sw, 0);
  EXPECT_EQ(ext_power_available, 0);
  EXPECT_EQ(nav_light_sw, 1);
  EXPECT_EQ(landing_light_sw + beacon_sw + strobe_sw + taxi_light_sw, 0);
  EXPECT_EQ(decision_height, 200.0);
  EXPECT_EQ(dh_alert, 0);
  EXPECT_EQ(dh_alert_start_ms, 0.0);
  EXPECT_EQ(vs_mode_active, 0);
  EXPECT_EQ(climb_mode, 0);
  EXPECT_EQ(radio_altitude_ft, 0.0);
  EXPECT_EQ(speed_ref_kt, 120.0);
  EXPECT_EQ(gear_test_active, 0);
  EXPECT_EQ(gear_test_start_ms, 0.0);
  EXPECT_EQ(tcas_mode, 0.0);
  EXPECT_EQ(tcas_test_phase, 0.0);
  EXPECT_EQ(engine1_rpm_low, 0);
  EXPECT_EQ(engine2_rpm_low, 0);
}

TEST(SharedState, OffFlagFollowsAvionicsPowerOnly) {
  const CockpitState saved = save_cockpit_state();
  struct Row {
    int32_t avionics, dc;
    double frame;
  };
  // All four power combinations: the answer is -1.0 with avionics on and 0.0 with it off, whatever
  // the DC bus does. The null argument also means the callback cannot rely on having an element.
  for (Row r : {Row{1, 1, -1.0}, Row{0, 1, 0.0}, Row{0, 0, 0.0}, Row{1, 0, -1.0}}) {
    avionics_powered = r.avionics;
    dc_bus_powered = r.dc;
    EXPECT_EQ(off_flag_cb(nullptr), r.frame) << "avionics " << r.avionics << " dc " << r.dc;
  }
  // The checks above are non-fatal, so the shared state is put back even when one fails.
  restore_cockpit_state(saved);
}

// The one list of module-wide variables holds every 4- or 8-byte writable
// variable the module defines outside a namespace (the voice handles and the
// sound device are the sound subsystem's), so saving and restoring through it
// forgets none.
TEST(SharedState, TheListHoldsEveryModuleWideVariable) {
  FILE* dump = popen("objdump -t " KV_MODULE_PATH " 2>/dev/null", "r");
  ASSERT_NE(dump, nullptr);
  std::set<std::string> defined;
  char line[512];
  while (std::fgets(line, sizeof line, dump) != nullptr) {
    // address, 7 flag characters, section, size, name
    const std::string l = line;
    // The name columns are read from offset 25, so shorter lines, such as headings and blanks,
    // must be dropped first.
    if (l.size() < 27) continue;
    char section[64], size[64], name[400];
    // A 16-digit address, a space, 7 flag characters and a space make 25 characters, so the
    // section name starts there. Each width is one less than its buffer, leaving room for the
    // terminator.
    if (std::sscanf(line + 25, "%63s %63s %399s", section, size, name) != 3) continue;
    const std::string sec = section, n = name;
    // objdump prints sizes in hexadecimal.
    const unsigned long bytes = std::strtoul(size, nullptr, 16);
    // Initialised and zero-initialised writable data; constants and functions live in other
    // sections.
    if (sec != ".data" && sec != ".bss") continue;
    if (bytes != 4 && bytes != 8) continue;
    if (n[0] == '_' || n.find('.') != std::string::npos) continue;  // mangled, or the toolchain's
    if (n.rfind("voice_", 0) == 0 || n == "sound_device") continue;
    defined.insert(n);
  }
  const int status = pclose(dump);
  // A missing objdump or a stripped module gives an empty set, which would make every listed name
  // look undefined, so the test is skipped instead.
  if (defined.empty()) GTEST_SKIP() << "objdump found no symbols (status " << status << ")";
  std::set<std::string> listed(std::begin(module_state_names), std::end(module_state_names));
  // Checked both ways: a variable missing from the list would not be saved or restored, and a
  // listed name without a definition is stale.
  for (const std::string& n : defined)
    EXPECT_TRUE(listed.count(n)) << n << " is not in KV_MODULE_STATE (frame/cockpit_state.h)";
  for (const std::string& n : listed)
    EXPECT_TRUE(defined.count(n)) << n << " is listed but the module does not define it";
}

TEST(SharedState, SavedAndRestoredAsOne) {
  // Later checks compare with this snapshot rather than fixed numbers, so they do not depend on
  // what state earlier tests left.
  const CockpitState saved = save_cockpit_state();
  dc_bus_powered = 0;
  decision_height = 355.0;
  asi_bug_kt = 41.0;
  l_bat_sw = 0;
  restore_cockpit_state(saved);
  EXPECT_EQ(dc_bus_powered, saved.dc_bus_powered);
  EXPECT_EQ(decision_height, saved.decision_height);
  EXPECT_EQ(asi_bug_kt, saved.asi_bug_kt);
  EXPECT_EQ(l_bat_sw, saved.l_bat_sw);
}

}  // namespace
