// Scenario scripts: a line-oriented language that drives the panel as the
// simulator would (installs, host variables, the clock, frames, clicks) and
// checks what it shows, sends and says. docs/scenarios.md is the guide.
//
// A script is parsed whole into a list of steps before anything runs; a
// malformed line is a ScenarioError naming file:line and what was expected.
// Each command is one row of the command table (scenario_commands.cpp): its
// words, its usage line for --help, and one parse function that reads the
// rest of the line and returns a Step. A Step may check itself against the
// module's records before the run (gauge names, element kinds, rectangle
// counts) and then runs against a Host. The words and numbers are read in
// scenario_words.cpp, what was seen is described in scenario_seen.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/records.h"
#include "host/names.h"
#include "platform/native/control.h"

class Host;
class HostFeed;
class LoadedModule;
struct ElementView;

// A refused line: the message is "file:line: expected ..., got ...".
struct ScenarioError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `GAUGE#N`: element N of a gauge in drawing order, 0 being the root; or
// `GAUGE#name`: the element of that name (its index is looked up in the
// module's names when the line is checked and when it runs).
struct ElementRef {
  std::string gauge;
  int index = 0;
  std::string name;  // as written; empty for a number
  std::string text() const { return gauge + "#" + (name.empty() ? std::to_string(index) : name); }
};

// A child rectangle as a click names it: its index in list order, or its name.
struct RectRef {
  int index = 0;
  std::string name;  // as written; empty for a number
  std::string text() const { return name.empty() ? std::to_string(index) : name; }
};

// The words of one line after its command's words. Every reader throws
// ScenarioError("expected <what>, got <the word>") when the next word does not
// fit; the parser adds file:line.
class Words {
 public:
  struct Word {
    std::string text;
    bool quoted = false;
  };
  explicit Words(std::vector<Word> words) : words_(std::move(words)) {}

  bool at_end() const { return pos_ >= words_.size(); }
  // The next word as written, without consuming it ("" at the end).
  const std::string& peek() const;
  // Consumes the next word if it is exactly `w` (not quoted).
  bool accept(const std::string& w);
  void keyword(const std::string& w);  // the next word must be `w`
  std::string word(const std::string& what);    // any unquoted word
  std::string quoted(const std::string& what);  // a "double-quoted" text
  // Unsigned integers in decimal or 0x hex, at most `max`.
  uint64_t unsigned_int(const std::string& what, uint64_t max);
  uint32_t u32(const std::string& what) { return static_cast<uint32_t>(unsigned_int(what, 0xFFFFFFFFu)); }
  int32_t i32(const std::string& what);  // decimal with an optional sign, or 0x hex bits
  // A double: decimal with an optional point and exponent, 0x hex integer,
  // nan, inf or -inf.
  double number(const std::string& what);
  ElementRef element(const std::string& what = "an element GAUGE#N or GAUGE#name");
  RectRef rect(const std::string& what);
  // A key event by number or by name (heading_mode, or key_heading_mode as
  // frame/key_events.h spells it).
  uint32_t key_event(const std::string& what);
  void end();  // nothing may follow

  [[noreturn]] void fail(const std::string& what) const;
  // A word as the messages quote it; "end of line" for none.
  static std::string describe(const Word* w);

 private:
  std::vector<Word> words_;
  size_t pos_ = 0;
};

// Number parsing shared by Words and the tests.
std::optional<uint64_t> parse_unsigned(const std::string& s);
std::optional<double> parse_double(const std::string& s);
// A name as the module's names and the tables are written: a lower-case
// letter, then lower-case letters, digits and '_'.
bool is_name(const std::string& s);

// The checks made on a file's steps against the module's records before
// anything runs: which gauges the catalogue has, which are installed at each
// step and which have been drawn since. Throws ScenarioError (no file:line).
class ScenarioCheck {
 public:
  explicit ScenarioCheck(const LoadedModule& module) : module_(module), names_(module) {}
  const LoadedModule& module() const { return module_; }
  GaugeHeader* catalogue_gauge(const std::string& name) const;  // throws if unknown
  void install(const std::string& name);
  void install_all();
  GaugeHeader* installed(const std::string& name) const;  // throws unless installed
  // The element a reference names.
  Element* element(const ElementRef& ref) const;
  // The child rectangle a click names.
  const MouseRect* rect(const std::string& gauge, const RectRef& ref) const;

 private:
  const LoadedModule& module_;
  ModuleNames names_;
  std::vector<std::string> installed_;
};

// The Windows host keeps no sound log (the voices go to the system's sound
// device) and draws nothing: its runner passes over voice expectations and
// render lines, counts them, and says how many.
#if defined(_WIN32)
inline constexpr bool runner_checks_voices = false;
inline constexpr bool runner_draws = false;
#else
inline constexpr bool runner_checks_voices = true;
inline constexpr bool runner_draws = true;
#endif

// What a running step reaches: the host, the expectation tally and the
// cursors of matched key and voice events.
class ScenarioRun {
 public:
  ScenarioRun(Host& host, const std::string& file);
  Host& host() { return host_; }
  const std::string& file() const { return file_; }

  // The line being run, for messages and the trace.
  void at(int line, const std::string& text) {
    line_ = line;
    text_ = text;
  }
  int line() const { return line_; }

  // Records one expectation's outcome; a failure prints file:line, the
  // expectation and what was seen.
  void expect(bool ok, const std::string& seen);
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  // The lines this host passes over (runner_checks_voices, runner_draws).
  int voices_skipped = 0;
  int renders_skipped = 0;

  // The view of an element at the last frame.
  ElementView& view(const ElementRef& ref);
  // The index of an element or child rectangle a reference names.
  int element_index(const ElementRef& ref);
  int rect_index(const std::string& gauge, const RectRef& ref);
  // " (GS#12 left_nav_freq)" for an element the module names, for the
  // failure messages; "" for one without a name.
  std::string about(const ElementRef& ref);
  const ModuleNames& names() const { return names_; }

  // The first unmatched event of each of the host's logs.
  size_t keys_matched = 0;    // index into host().key_events()
  size_t sounds_matched = 0;  // index into host().sound_events()
  // The key events and voices an `ignore` line passes over: the key and
  // voice expectations skip them and `expect no key` / `expect no voice`
  // do not count them.
  std::vector<uint32_t> ignored_keys;
  std::vector<std::string> ignored_voices;
  bool ignores_key(uint32_t event) const;
  bool ignores_voice(const std::string& name) const;
  void ignore_voice(const std::string& name);

  // The voice requests the expectations read, and the first unmatched one:
  // the host's sound log and sounds_matched; once a voice is ignored, the
  // runner's own list of the requests not ignored, which settle_voices fills
  // from the log.
  const std::vector<SoundEvent>& voice_log() const;
  size_t& voice_cursor();
  // Requests past those kept, counted instead (the log's and the list's).
  uint64_t voices_forgotten() const;
  // After each frame and step, once the trace has read the log: lets the log
  // forget what every reader has passed, keeping `askable` requests that the
  // lines left can still ask for.
  void settle_voices(size_t askable);
  // The same for the key log: the events before the cursor and those an
  // `ignore key` passes over go (ignores hold to the end of the file), and
  // of the rest `askable` are kept and the others counted in keys_forgotten.
  // Once events are counted, later ones are too until the lines have passed
  // every one kept, so the kept ones stay the earliest.
  void settle_keys(size_t askable);
  // Events past those kept, counted by event number (an `ignore key` line
  // later passes over its own), and their number the lines still see.
  std::map<uint32_t, uint64_t> keys_forgotten;
  uint64_t keys_forgotten_count() const;
  size_t keys_kept = 0;  // the log's length after the last settle_keys

  // Called after each frame the step runs (the trace writes a frame line),
  // and after a host variable is set.
  std::function<void()> on_frame;
  std::function<void(uint32_t token, double value)> on_var;

 private:
  Host& host_;
  ModuleNames names_;
  std::string file_;
  int line_ = 0;
  std::string text_;
  int passed_ = 0;
  int failed_ = 0;
  bool filtering_ = false;            // a voice is ignored: the list below is read
  std::vector<SoundEvent> requests_;  // the requests not ignored, from the log
  size_t requests_matched_ = 0;
  uint64_t requests_forgotten_ = 0;
};

struct Step {
  std::function<void(ScenarioCheck&)> check;  // may be empty
  std::function<void(ScenarioRun&)> run;
  std::string warning;  // printed as "file:line: warning: ..." before the run; the line still runs
};

// One row of the command table.
struct CommandRow {
  const char* words;    // "expect key"
  const char* usage;    // "expect key EVENT [VALUE]"
  const char* summary;  // one line for --help
  Step (*parse)(Words&);
};
std::span<const CommandRow> scenario_commands();

// Commands with files of their own.
Step parse_replay(Words& w);  // scenario_replay.cpp

struct ScenarioLine {
  int line = 0;
  std::string text;  // the command as written, without its comment
  Step step;
};

struct Scenario {
  std::string file;
  std::vector<ScenarioLine> lines;
};

// A line read once: white space separates words, "..." is one word (\" and
// \\ inside), and # at the start of a line or after white space starts a
// comment. Throws ScenarioError for an unclosed quote.
struct ScannedLine {
  std::vector<Words::Word> words;
  size_t comment_at = 0;  // where the comment starts: the line's length when none
  std::string command;    // the command as written, without its comment and the white space around
};
ScannedLine scan_line(const std::string& line);
// The words of scan_line.
std::vector<Words::Word> split_line(const std::string& line);

// The longest line and the largest file a script may be: what a script needs
// is far less, and a scenario is parsed whole before it runs.
inline constexpr size_t scenario_line_ceiling = 4096;
inline constexpr uint64_t scenario_file_ceiling = 16 * 1024 * 1024;

// Parses a whole script; throws ScenarioError "file:line: ..." at the first
// malformed line or a line longer than scenario_line_ceiling. The file must
// be a regular file of at most scenario_file_ceiling bytes.
Scenario parse_scenario(const std::string& file, const std::string& text);
Scenario parse_scenario_file(const std::string& path);

// Checks every step against the module's records; throws "file:line: ...".
void check_scenario(const Scenario& s, const LoadedModule& module);

// Runs a scenario's lines in order on the run's host, calling `after_line`
// (if any) after each. A step that cannot be done stops the run: throws
// HostError "file:line: command: why".
void run_lines(const Scenario& s, ScenarioRun& run, const std::function<void()>& after_line = {});

// The thirteen voices by the wave file a buffer was made from: "pullup" for
// "gauges\KALVER\pullup.wav"; the label itself for a file that is no voice's.
std::string voice_name(const std::string& label);

struct RunOptions {
  std::string module_path;
  std::string trace_path;   // JSON lines, or empty
  std::string audio_path;   // WAV recording of the mix, or empty
  bool verbose = false;     // a line for each file: "FILE: N passed, N failed"
  bool quiet = false;       // only failures and the summary: no warnings
  // A live feed for each file's host, made after the host and gone before
  // it (panelhost run --flightgear): none when empty.
  std::function<std::unique_ptr<HostFeed>(Host&)> make_feed;
};

// Runs files one after another, each against a freshly loaded module; prints
// failures and "N passed, N failed". A file that stops at run time (a step
// that cannot be done) prints "file:line: command: why" among the failures,
// counts as one failure, and the remaining files still run. Returns 0, 1 (an
// expectation failed) or 2 (a file refused or a run could not go on).
int run_scenarios(const std::vector<std::string>& files, const RunOptions& options);
