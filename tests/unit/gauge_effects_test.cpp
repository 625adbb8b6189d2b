// The table of what each gauge's code does beyond its records
// (host/gauge_effects.h), which `panelhost doc` shows: against the tables it
// names, against the gauge sources, and against what the module sends and
// plays in every scenario of tests/scenarios.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/cockpit_state.h"
#include "host/gauge_effects.h"
#include "host/host.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/voices.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

using NameSet = std::set<std::string>;

NameSet all_of(const GaugeEffects& g) {
  NameSet s;
  for (uint32_t k : g.sends)
    if (const KeyEventInfo* info = find_key_event(k)) s.insert(std::string("key_") + info->name);
  for (auto list : {g.voices, g.writes, g.reads})
    for (const char* n : list) s.insert(n);
  return s;
}

bool is_state(const std::string& name) {
  return std::find(std::begin(module_state_names), std::end(module_state_names), name) !=
         std::end(module_state_names);
}

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Source text without comments and string literals (a literal becomes "").
std::string code_of(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      out += ' ';
    } else if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      out += "\"\"";
    } else {
      out += text[i];
    }
  }
  return out;
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The key events, voices and cockpit state a piece of code names, with the
// frame's helpers read as the state they read.
NameSet named_in(const std::string& code, const std::set<uint32_t>& rect_keys) {
  NameSet s;
  for (size_t i = 0; i < code.size();) {
    if (!word_char(code[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < code.size() && word_char(code[j])) ++j;
    const std::string w = code.substr(i, j - i);
    i = j;
    if (w.rfind("key_", 0) == 0) {
      if (const KeyEventInfo* k = find_key_event_named(w.substr(4)))
        if (!rect_keys.count(k->event)) s.insert(w);
    } else if (w.rfind("voice_", 0) == 0 && voice_label_for_name(w.substr(6))) {
      s.insert(w.substr(6));
    } else if (is_state(w)) {
      s.insert(w);
    } else if (w == "has_dc_power") {
      s.insert("dc_bus_powered");
    } else if (w == "has_avionics_power" || w == "off_flag_cb") {
      s.insert("avionics_powered");
    }
  }
  return s;
}

// The text after each `opening` up to the next `closing`.
std::vector<std::string> quoted_after(const std::string& text, const std::string& opening) {
  std::vector<std::string> out;
  for (size_t i = text.find(opening); i != std::string::npos; i = text.find(opening, i)) {
    i += opening.size();
    size_t end = text.find('"', i);
    if (end == std::string::npos) break;
    out.push_back(text.substr(i, end - i));
  }
  return out;
}

struct GaugeSource {
  fs::path file;
  std::string own;     // the gauge's file
  std::string shared;  // the gauge headers it includes and its family's files of no gauge
};

std::map<std::string, GaugeSource> gauge_sources() {
  std::map<std::string, GaugeSource> out;
  const fs::path root = fs::path(KV_SOURCE_DIR);
  for (const auto& family : fs::directory_iterator(root / "gauges")) {
    if (!family.is_directory()) continue;
    std::string common;
    std::vector<std::pair<std::string, fs::path>> gauges;
    for (const auto& f : fs::directory_iterator(family.path())) {
      std::string text = read_text(f.path());
      auto names = quoted_after(text, "gauge_header(\"");
      if (f.path().extension() == ".cpp" && !names.empty())
        gauges.emplace_back(names[0], f.path());
      else if (f.path().extension() == ".cpp")
        common += code_of(text);
    }
    for (auto& [name, file] : gauges) {
      GaugeSource s{file, code_of(read_text(file)), common};
      const std::string text = read_text(file);
      for (const std::string& header : quoted_after(text, "#include \"gauges/"))
        s.shared += code_of(read_text(root / "gauges" / header));
      out[name] = std::move(s);
    }
  }
  return out;
}

std::string joined(const NameSet& s) {
  std::string out;
  for (const std::string& n : s) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

TEST(GaugeEffects, OneRowPerGaugeInCatalogueOrderNamingWhatTheTablesKnow) {
  Host host(KV_MODULE_PATH, false);
  auto rows = gauge_effects();
  ASSERT_EQ(rows.size(), static_cast<size_t>(host.module().gauge_count()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const GaugeEffects& g = rows[i];
    SCOPED_TRACE(g.gauge);
    EXPECT_STREQ(g.gauge, host.module().linkage().gauges[i]->name);
    EXPECT_EQ(find_gauge_effects(g.gauge), &g);
    for (uint32_t k : g.sends) EXPECT_NE(find_key_event(k), nullptr) << std::hex << k;
    for (const char* v : g.voices) EXPECT_NE(voice_label_for_name(v), nullptr) << v;
    NameSet written;
    for (const char* s : g.writes) {
      EXPECT_TRUE(is_state(s)) << s;
      EXPECT_TRUE(written.insert(s).second) << s << " twice";
    }
    for (const char* s : g.reads) {
      EXPECT_TRUE(is_state(s)) << s;
      EXPECT_FALSE(written.count(s)) << s << " both written and only read";
    }
    size_t listed = g.sends.size() + g.voices.size() + g.writes.size() + g.reads.size();
    EXPECT_EQ(all_of(g).size(), listed) << "a name listed twice";
  }
  EXPECT_EQ(find_gauge_effects("NOPE"), nullptr);
}

// What a gauge's own file names is in its row, and its row names nothing that
// neither its file nor the shared code it includes names: a key event sent, a
// voice played or a piece of cockpit state added to a gauge shows up here.
// A mouse rectangle's key event is the host's to send and is left out.
TEST(GaugeEffects, AsTheGaugeSourcesNameThem) {
  Host host(KV_MODULE_PATH, false);
  auto sources = gauge_sources();
  for (const GaugeEffects& g : gauge_effects()) {
    SCOPED_TRACE(g.gauge);
    auto it = sources.find(g.gauge);
    ASSERT_NE(it, sources.end()) << "no file under gauges/ holds its header";
    std::set<uint32_t> rect_keys;
    for (MouseRect* r : child_rects(host.module().find_gauge(g.gauge)))
      if (r->key_event != 0) rect_keys.insert(r->key_event);
    const NameSet own = named_in(it->second.own, rect_keys);
    const NameSet reach = named_in(it->second.own + it->second.shared, rect_keys);
    const NameSet row = all_of(g);
    NameSet missing, stray;
    std::set_difference(own.begin(), own.end(), row.begin(), row.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(row.begin(), row.end(), reach.begin(), reach.end(),
                        std::inserter(stray, stray.end()));
    EXPECT_TRUE(missing.empty()) << it->second.file.filename() << " names, the row lacks: "
                                 << joined(missing);
    EXPECT_TRUE(stray.empty()) << "the row lists what its code never names: " << joined(stray);
  }
}

// Every key event the module sends and every voice it plays in the scenarios
// is in the row of a gauge installed there; every key event and voice a row
// lists is sent or played in a scenario that installs that gauge.
TEST(GaugeEffects, AsTheModuleSendsAndPlaysThemInTheScenarios) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(KV_SOURCE_DIR) / "tests/scenarios"))
    if (e.path().extension() == ".scn") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  std::map<std::string, NameSet> seen;  // gauge -> the claimed names seen with it installed
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    Scenario s = parse_scenario_file(file.string());
    Host host(KV_MODULE_PATH);
    check_scenario(s, host.module());
    ScenarioRun run(host, s.file);
    testing::internal::CaptureStdout();
    run_lines(s, run);
    testing::internal::GetCapturedStdout();
    NameSet sent;
    for (const KeyEvent& k : host.key_events())
      if (!k.by_host) sent.insert(std::string("key_") + find_key_event(k.event)->name);
    for (const SoundEvent& e : host.sound_events())
      if (e.kind == SoundEvent::play) sent.insert(voice_name_for_label(e.label));
    for (const std::string& n : sent) {
      bool claimed = false;
      for (const InstalledGauge& g : host.gauges()) {
        NameSet row = all_of(*find_gauge_effects(g.header->name));
        if (row.count(n)) {
          claimed = true;
          seen[g.header->name].insert(n);
        }
      }
      EXPECT_TRUE(claimed) << n << " is in no installed gauge's row";
    }
  }
  for (const GaugeEffects& g : gauge_effects()) {
    SCOPED_TRACE(g.gauge);
    NameSet listed;
    for (uint32_t k : g.sends) listed.insert(std::string("key_") + find_key_event(k)->name);
    for (const char* v : g.voices) listed.insert(v);
    for (const std::string& n : listed)
      EXPECT_TRUE(seen[g.gauge].count(n)) << n << ": no scenario with the gauge sends or plays it";
  }
}

TEST(DocCli, BadWordsRefused) {
  expect_refusals({
      {"doc", "doc needs -o DIR"},
      {"doc -o", "-o"},
      {"doc -o /tmp/x extra", "doc takes no other words, got \"extra\""},
      {"doc -o /tmp/x --scenarios /nonexistent", "--scenarios /nonexistent: not a folder"},
      {"doc --out=/tmp/x --scale 2", "--scale"},
  });
}
