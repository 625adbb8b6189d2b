// Running parsed scenarios: each file against a freshly loaded module, with
// the expectation tally, the trace and the audio recording.
#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "host/element_kinds.h"
#include "host/error.h"
#include "host/host.h"
#include "host/module.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/scenario_seen.h"
#include "host/trace.h"
#include "host/variables.h"
#include "platform/native/control.h"
#include "platform/platform.h"

ScenarioRun::ScenarioRun(Host& host, const std::string& file)
    : host_(host), names_(host.module()), file_(file) {}

void ScenarioRun::expect(bool ok, const std::string& seen) {
  if (ok) {
    ++passed_;
    return;
  }
  ++failed_;
  std::printf("%s:%d: %s: %s\n", file_.c_str(), line_, text_.c_str(), seen.c_str());
  std::fflush(stdout);
}

int ScenarioRun::element_index(const ElementRef& ref) {
  if (ref.name.empty()) return ref.index;
  InstalledGauge* g = host_.installed(ref.gauge);
  auto i = g ? names_.element_index(g->header, ref.name) : std::nullopt;
  if (!i) throw HostError(ref.text() + " is not an installed element");
  return static_cast<int>(*i);
}

int ScenarioRun::rect_index(const std::string& gauge, const RectRef& ref) {
  if (ref.name.empty()) return ref.index;
  InstalledGauge* g = host_.installed(gauge);
  auto i = g ? names_.rect_index(g->header, ref.name) : std::nullopt;
  if (!i) throw HostError(gauge + " has no child rectangle \"" + ref.name + "\"");
  return static_cast<int>(*i);
}

ElementView& ScenarioRun::view(const ElementRef& ref) {
  InstalledGauge* g = host_.installed(ref.gauge);
  int index = element_index(ref);
  if (g == nullptr || index >= static_cast<int>(g->views.size()))
    throw HostError(ref.text() + " is not an installed element");
  return g->views[index];
}

std::string ScenarioRun::about(const ElementRef& ref) {
  InstalledGauge* g = host_.installed(ref.gauge);
  if (g == nullptr) return "";
  int index = element_index(ref);
  const char* name = names_.element(g->header, static_cast<size_t>(index));
  return name ? " (" + ref.gauge + "#" + std::to_string(index) + " " + name + ")" : "";
}

bool ScenarioRun::ignores_key(uint32_t event) const {
  return std::find(ignored_keys.begin(), ignored_keys.end(), event) != ignored_keys.end();
}

bool ScenarioRun::ignores_voice(const std::string& name) const {
  return std::find(ignored_voices.begin(), ignored_voices.end(), name) != ignored_voices.end();
}

void ScenarioRun::ignore_voice(const std::string& name) {
  if (!ignores_voice(name)) ignored_voices.push_back(name);
  if (!filtering_) {
    // From here on the expectations read the runner's list: the requests not
    // yet matched move into it, and settle_voices adds the rest as logged.
    filtering_ = true;
    requests_.clear();
    requests_matched_ = 0;
    const auto& ev = host_.sound_events();
    for (size_t i = next_request(ev, sounds_matched); i < ev.size(); i = next_request(ev, i + 1))
      requests_.push_back(ev[i]);
    requests_forgotten_ = host_.sound_requests_forgotten();  // the log forgets them with its events
    sounds_matched = ev.size();
  }
  // The voice's requests not yet matched go; those matched stay behind the cursor.
  auto unmatched = requests_.begin() + static_cast<long>(requests_matched_);
  requests_.erase(std::remove_if(unmatched, requests_.end(),
                                 [&](const SoundEvent& e) { return voice_name(e.label) == name; }),
                  requests_.end());
}

const std::vector<SoundEvent>& ScenarioRun::voice_log() const {
  return filtering_ ? requests_ : host_.sound_events();
}

size_t& ScenarioRun::voice_cursor() { return filtering_ ? requests_matched_ : sounds_matched; }

uint64_t ScenarioRun::voices_forgotten() const {
  return filtering_ ? requests_forgotten_ : host_.sound_requests_forgotten();
}

void ScenarioRun::settle_voices(size_t askable) {
  if (filtering_) {
    // The requests not ignored join the list, as many as the lines left can
    // ask for; those past them are counted, as the log counts its own.
    // Once requests are counted instead of kept, the rest are too until the
    // readers have passed every one kept.
    const auto& ev = host_.sound_events();
    if (requests_matched_ >= requests_.size()) requests_forgotten_ = 0;
    for (size_t i = next_request(ev, sounds_matched); i < ev.size(); i = next_request(ev, i + 1)) {
      if (ignores_voice(voice_name(ev[i].label))) continue;
      if (requests_forgotten_ == 0 && requests_.size() - requests_matched_ < askable)
        requests_.push_back(ev[i]);
      else
        ++requests_forgotten_;
    }
    sounds_matched = ev.size();
    requests_.erase(requests_.begin(), requests_.begin() + static_cast<long>(requests_matched_));
    requests_matched_ = 0;
  }
  host_.forget_sound_events(sounds_matched, askable);
  sounds_matched = 0;
}

void ScenarioRun::settle_keys(size_t askable) {
  if (keys_matched >= keys_kept) keys_forgotten.clear();
  std::erase_if(keys_forgotten, [&](const auto& f) { return ignores_key(f.first); });
  bool counting = !keys_forgotten.empty();
  // Those kept last time and not yet passed stay; events since then join them.
  size_t seen = keys_matched, kept = 0;
  host_.forget_key_events(keys_matched, [&](const KeyEvent& k) {
    const bool kept_before = seen++ < keys_kept;
    if (ignores_key(k.event)) return false;
    if (kept_before || (!counting && kept < askable)) {
      ++kept;
      return true;
    }
    ++keys_forgotten[k.event];
    counting = true;
    return false;
  });
  keys_matched = 0;
  keys_kept = kept;
}

uint64_t ScenarioRun::keys_forgotten_count() const {
  uint64_t n = 0;
  for (const auto& [event, count] : keys_forgotten)
    if (!ignores_key(event)) n += count;
  return n;
}

void run_lines(const Scenario& s, ScenarioRun& run, const std::function<void()>& after_line) {
  for (const ScenarioLine& l : s.lines) {
    run.at(l.line, l.text);
    try {
      l.step.run(run);
    } catch (const std::exception& e) {  // HostError and what a step's library throws
      throw HostError(s.file + ":" + std::to_string(l.line) + ": " + l.text + ": " + e.what());
    }
    if (after_line) after_line();
  }
}

namespace {

struct FileResult {
  int passed = 0;
  int failed = 0;
  bool broken = false;  // the run could not go on
  int voices_skipped = 0;   // runner_checks_voices, runner_draws
  int renders_skipped = 0;
};

// ", 3 voice expectations and 1 render skipped" where this host passed over
// lines; "" where it did not.
std::string skipped_note(int voices, int renders) {
  if (voices == 0 && renders == 0) return "";
  auto count = [](int n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  std::string note = ", ";
  if (voices > 0) note += count(voices, "voice expectation");
  if (voices > 0 && renders > 0) note += " and ";
  if (renders > 0) note += count(renders, "render");
  return note + " skipped";
}

// A file that stopped: printed among the failures, so that it shows above
// the summary and in the order it happened.
void print_stop(const std::string& why) {
  std::printf("%s\n", why.c_str());
  std::fflush(stdout);
}

FileResult run_one(const Scenario& s, const RunOptions& options, Trace* trace) {
  FileResult result;
  try {
    // The host resets the platform and names its main window before the load.
    Host host(options.module_path);
    // After the load: the recording covers the file's frames and waits.
    if (!options.audio_path.empty() && !native_record_start(options.audio_path))
      throw HostError(options.audio_path + ": cannot record the mix to this file: " +
                      native_record_error());
    ScenarioRun run(host, s.file);
    std::unique_ptr<HostFeed> feed = options.make_feed ? options.make_feed(host) : nullptr;
    // The sound log keeps only what can still be asked: each line left can
    // match one voice request at most, and "expect no voice" describes 8.
    const size_t requests_askable = s.lines.size() + 8;
    auto forget = [&] {
      run.settle_voices(requests_askable);
      run.settle_keys(requests_askable);
      if (trace) {
        trace->sounds_forgotten(run);
        trace->keys_forgotten(run);
      }
    };
    if (trace) {
      trace->start_file();
      trace->events(run);  // the voices loaded at start-up, as line 0
    }
    run.on_frame = [&] {
      if (trace) trace->frame(run);
      forget();
    };
    if (trace) run.on_var = [&](uint32_t token, double value) { trace->var(run, token, value); };
    try {
      run_lines(s, run, [&] {
        if (trace) trace->events(run);
        forget();
      });
    } catch (const HostError& e) {
      print_stop(std::string(e.what()) + " (the rest of the file is not run)");
      result.broken = true;
    }
    result.passed = run.passed();
    result.failed = run.failed();
    result.voices_skipped = run.voices_skipped;
    result.renders_skipped = run.renders_skipped;
    // A recording that could not be written whole fails the run.
    if (!options.audio_path.empty() && !native_record_stop()) {
      print_stop(options.audio_path + ": " + native_record_error());
      result.broken = true;
    }
  } catch (const HostError& e) {  // the module would not load, the recording would not start
    print_stop(s.file + ": " + e.what());
    result.broken = true;
  }
  if (trace) trace->flush();
  return result;
}

}  // namespace

int run_scenarios(const std::vector<std::string>& files, const RunOptions& options) {
  std::vector<Scenario> scenarios;
  try {
    for (const std::string& f : files) scenarios.push_back(parse_scenario_file(f));
    // The records are static data: a load without module_init is enough to
    // check names, kinds and rectangles. It is unloaded before the first run.
    LoadedModule records(options.module_path);
    for (const Scenario& s : scenarios) check_scenario(s, records);
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "panelhost run: %s\n", e.what());
    return 2;
  }
  if (!options.quiet)
    for (const Scenario& s : scenarios)
      for (const ScenarioLine& l : s.lines)
        if (!l.step.warning.empty())
          std::fprintf(stderr, "panelhost run: %s:%d: warning: %s\n", s.file.c_str(), l.line,
                       l.step.warning.c_str());
  std::unique_ptr<Trace> trace;
  if (!options.trace_path.empty()) trace = std::make_unique<Trace>(options.trace_path);

  int passed = 0, failed = 0, voices_skipped = 0, renders_skipped = 0;
  bool broken = false;
  for (const Scenario& s : scenarios) {
    FileResult r = run_one(s, options, trace.get());
    // A file that stopped counts as one failure beside its expectations.
    r.failed += r.broken ? 1 : 0;
    if (options.verbose)
      std::printf("%s: %d passed, %d failed%s%s\n", s.file.c_str(), r.passed, r.failed,
                  r.broken ? " (stopped)" : "",
                  skipped_note(r.voices_skipped, r.renders_skipped).c_str());
    passed += r.passed;
    failed += r.failed;
    voices_skipped += r.voices_skipped;
    renders_skipped += r.renders_skipped;
    broken = broken || r.broken;
  }
  // The Windows host's: what it passed over, and why, above the summary.
  if (voices_skipped > 0 || renders_skipped > 0)
    std::printf("%s (the Windows host keeps no sound log and draws nothing)\n",
                skipped_note(voices_skipped, renders_skipped).substr(2).c_str());
  std::printf("%d passed, %d failed\n", passed, failed);
  return broken ? 2 : failed > 0 ? 1 : 0;
}
