// Every timed sequence of the module across the wrap of the 32-bit
// millisecond clock (4294967295 -> 0): each is run on the whole panel from a
// clock reading far from the wrap and again from readings just before it, so
// that the wrap falls at the start, inside or near the end of the sequence.
// Every frame must look the same in each run: every element's values, icon
// frame and text, the key events sent and the voices played and stopped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

struct Step {
  enum Op { var, click, frames } op;
  const char* gauge = nullptr;  // click
  uint32_t token_or_rect = 0;
  double value = 0;  // var: the value; frames: how many, 50 ms apart
};

Step set(uint32_t token, double v) { return {Step::var, nullptr, token, v}; }
Step click(const char* gauge, uint32_t rect) { return {Step::click, gauge, rect, 0}; }
Step run_for(int ms) { return {Step::frames, nullptr, 0, static_cast<double>(ms / 50)}; }

struct Sequence {
  const char* what;
  std::vector<Step> steps;
};

// The module's timed logic, each started as a scenario would start it.
const std::vector<Sequence>& sequences() {
  static const std::vector<Sequence> all = {
      {"GEAR lamp test (5 s)", {click("GEAR", 0), run_for(6000)}},
      {"PWR condition levers (5 s)", {set(0x82, 1), set(0xa5, 1), run_for(5500), set(0x82, 0),
                                      run_for(100), set(0x82, 1), run_for(5500)}},
      {"PFD decision-height alert (3.5 s)",
       {set(0x49, 100), run_for(100), set(0x49, 60), run_for(2000), set(0x49, 100),
        run_for(3000)}},
      {"GS RA test (3.5 s)", {set(0x0d, 1), set(0x49, 500), run_for(100), click("GS", 19),
                              run_for(4500)}},
      {"SATT topple and erect (5 s)",
       {set(0xa6, 1), set(0x4d, 7), set(0x4f, 20), run_for(100), click("OH", 7), run_for(3000),
        click("OH", 6), run_for(6000)}},
      {"TCAS test (6 s)", {set(0x3c, 0), run_for(100), click("TCAS", 0), run_for(7000)}},
      {"GPWS test (7.5 s)", {click("GPWS", 0), run_for(8500)}},
      {"OH engine start selection (12 s)", {click("OH", 9), run_for(6000), click("OH", 10),
                                            run_for(13000)}},
  };
  return all;
}

std::string number(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// One frame of the whole panel as lines.
std::vector<std::string> look(Host& host, size_t& keys_seen, size_t& sounds_seen) {
  std::vector<std::string> lines;
  for (const InstalledGauge& g : host.gauges())
    for (size_t i = 0; i < g.views.size(); ++i) {
      const ElementView& v = g.views[i];
      std::string l = std::string(g.header->name) + "#" + std::to_string(i);
      if (!v.asked) {
        lines.push_back(l + " hidden");
        continue;
      }
      l += " " + number(v.values[0]) + " " + number(v.values[1]) + " " + number(v.values[2]);
      if (v.frame) l += " frame " + std::to_string(*v.frame);
      if (v.element->kind == string) l += " \"" + v.text + "\"";
      lines.push_back(l);
    }
  for (; keys_seen < host.key_events().size(); ++keys_seen) {
    const KeyEvent& k = host.key_events()[keys_seen];
    lines.push_back("key " + std::to_string(k.event) + " " + std::to_string(k.value));
  }
  for (; sounds_seen < host.sound_events().size(); ++sounds_seen) {
    const SoundEvent& e = host.sound_events()[sounds_seen];
    if (e.kind == SoundEvent::play || e.kind == SoundEvent::stop)
      lines.push_back(std::string("voice ") + sound_event_kind_name(e.kind) + " " + e.label);
  }
  return lines;
}

// Every frame of a sequence run from the clock reading `start`.
std::vector<std::vector<std::string>> run(const Sequence& s, uint32_t start) {
  Host host(KV_MODULE_PATH);
  host.set_clock(start);
  host.install_all();
  size_t keys = 0, sounds = 0;
  host.frame();
  std::vector<std::vector<std::string>> frames{look(host, keys, sounds)};
  for (const Step& step : s.steps) {
    switch (step.op) {
      case Step::var:
        host.variables().set(step.token_or_rect, step.value);
        break;
      case Step::click:
        host.click(step.gauge, static_cast<int>(step.token_or_rect));
        break;
      case Step::frames:
        for (int i = 0; i < static_cast<int>(step.value); ++i) {
          host.advance_clock(50);
          host.frame();
          frames.push_back(look(host, keys, sounds));
        }
        break;
    }
  }
  return frames;
}

TEST(ClockWrap, EveryTimedSequenceLooksTheSameAcrossTheWrap) {
  // The wrap at the first frame, and 296, 1296, 2296 and 3296 ms into the
  // sequence (from readings that are whole seconds, as 100000 is).
  const uint32_t wrap_starts[] = {4294967295u, 4294967000u, 4294966000u, 4294965000u,
                                  4294964000u};
  for (const Sequence& s : sequences()) {
    const auto far = run(s, 100000);
    ASSERT_GT(far.size(), 60u) << s.what;
    for (uint32_t start : wrap_starts) {
      auto near = run(s, start);
      auto far_seen = far;
      ASSERT_EQ(near.size(), far.size()) << s.what;
      for (size_t f = 0; f < far.size(); ++f) {
        // The DH legend blinks within 3500 ms of its time stamp, which is 0
        // at load, whether or not an alert is set: in a run's first 3500 ms
        // after the wrap that is the legend's rule, not the wrap's doing (the
        // DH lamp of DHL still shows the alert itself on every frame).
        if (static_cast<uint32_t>(start + f * 50) < 3500)
          for (auto* lines : {&near[f], &far_seen[f]})
            std::erase_if(*lines, [](const std::string& l) { return l.starts_with("PFD#19 "); });
        if (near[f] == far_seen[f]) continue;
        // The first line that differs, at its frame and clock reading.
        std::string diff;
        for (size_t i = 0; i < std::max(far_seen[f].size(), near[f].size()) && diff.empty(); ++i) {
          std::string a = i < far_seen[f].size() ? far_seen[f][i] : "(nothing)";
          std::string b = i < near[f].size() ? near[f][i] : "(nothing)";
          if (a != b) diff = "from 100000: " + a + "; from " + std::to_string(start) + ": " + b;
        }
        ADD_FAILURE() << s.what << ", started at " << start << ": frame " << f << " ("
                      << f * 50 << " ms in, the clock reading "
                      << static_cast<uint32_t>(start + f * 50) << ") differs: " << diff;
        break;
      }
    }
  }
}

}  // namespace
