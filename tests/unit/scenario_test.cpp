// The scenario runner itself: its words and numbers, the lines it refuses,
// failures reported at their own file:line, fresh module state per file, the
// clock's wrap and the trace.
#include <gtest/gtest.h>

#include "tests/unit/scratch.h"
#include "tests/unit/support.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/error.h"
#include "host/host.h"
#include "host/module.h"
#include "host/scenario.h"
#include "platform/platform.h"
#include "sound/voices.h"

namespace {

// Ends in a slash so that a test can append a bare file name. The exact paths matter, because
// panelhost repeats the path it was given at the head of each failure line.
const std::string selftest = std::string(KV_SOURCE_DIR) + "/tests/scenarios/selftest/";

// Writes a scenario into the scratch directory and returns its path, which tests both pass to
// panelhost and expect back in its messages. An existing file of that name is replaced, so a loop
// may reuse one name for several cases.
std::string write_temp(const std::string& name, const std::string& text) {
  std::string path = scratch_path(name);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file. The text is therefore complete on disk before the path is returned and panelhost opens
  // it.
  std::ofstream(path) << text;
  return path;
}

// Options that make panelhost load the fixture module in place of its default one. The trailing
// space lets callers append a file name or a further option directly.
std::string fixture() { return std::string("--module ") + KV_HOST_FIXTURE + " "; }

TEST(ScenarioWords, CommentsQuotesAndElementReferences) {
  struct Row {
    std::string line;
    std::vector<std::string> words;
  };
  const Row rows[] = {
      {"expect frame OH#17 1", {"expect", "frame", "OH#17", "1"}},  // # inside a word
      {"frame # one frame", {"frame"}},
      {"# a whole-line comment", {}},
      {"\tframe\t#tab then comment", {"frame"}},
      {"expect text PFD#9 \"  24 99 \"", {"expect", "text", "PFD#9", "  24 99 "}},
      {"expect text X#1 \"a # b\" # c", {"expect", "text", "X#1", "a # b"}},
      {"expect text X#1 \"say \\\"hi\\\" \\\\\"", {"expect", "text", "X#1", "say \"hi\" \\"}},
      {"", {}},
  };
  // The line is the failure label, since the rows have no other name. The comment-only row and the
  // empty row must both give no words at all, not one empty word.
  for (const Row& r : rows) {
    std::vector<std::string> got;
    for (const auto& w : split_line(r.line)) got.push_back(w.text);
    EXPECT_EQ(got, r.words) << r.line;
  }
  // The command as failure messages echo it: the same reading of quotes and
  // comments as the words'.
  const std::pair<std::string, std::string> commands[] = {
      {"  frame   # one frame ", "frame"},
      {"expect text X#1 \"a # b\" # c", "expect text X#1 \"a # b\""},
      {"expect text X#1 \"a\"# c", "expect text X#1 \"a\""},
      {"expect text X#1 \"\\\\\" # c", "expect text X#1 \"\\\\\""},
      {"render a\".png # c", "render a\".png"},
      {"# all comment", ""},
  };
  // The echoed command keeps quotes and escapes as written, where the word list has them removed.
  // A quote inside a word, as in a".png, opens nothing, so the # after the space still starts a
  // comment there; a # straight after a closing quote does too.
  for (const auto& [line, command] : commands) EXPECT_EQ(scan_line(line).command, command) << line;
  // Two quoting mistakes throw: a quote that is never closed, and text glued to a closing quote.
  // The second is refused, not read as two words or joined into one.
  EXPECT_THROW(split_line("expect text X#1 \"open"), ScenarioError);
  EXPECT_THROW(split_line("expect text X#1 \"a\"b"), ScenarioError);
}

// Both parsers must consume the whole text and return nullopt otherwise, so "12a" is a refusal and
// not 12. A leading space is refused too, as the caller is expected to hand over a single word.
TEST(ScenarioNumbers, DecimalHexAndDoubles) {
  EXPECT_EQ(parse_unsigned("0x1018C"), 0x1018Cu);
  // The largest value 32 bits can hold, 2^32 - 1, must still parse.
  EXPECT_EQ(parse_unsigned("4294967295"), 4294967295u);
  EXPECT_EQ(parse_unsigned("010"), 10u);  // decimal, never octal
  for (const char* bad : {"", "0x", "-1", "1.0", "12a", "0x1g", " 1"})
    EXPECT_EQ(parse_unsigned(bad), std::nullopt) << bad;

  struct Row {
    const char* text;
    double value;
  };
  // Hex is accepted for doubles as well, with a sign in front of the prefix: 0x3c is 3 * 16 + 12 =
  // 60, and -0x10 is -16.
  const Row rows[] = {{"1", 1},       {"-12.5", -12.5}, {"2.5e3", 2500}, {".5", 0.5},
                      {"0x3c", 60},   {"-0x10", -16},   {"1e-3", 0.001}, {"+4", 4},
                      {"inf", INFINITY}};
  // The optional is compared directly with the number, so a refused text fails the row instead of
  // being dereferenced. The comparison is exact, without a tolerance.
  for (const Row& r : rows) EXPECT_EQ(parse_double(r.text), r.value) << r.text;
  // NaN is unequal to itself, so it cannot sit in the table above and needs isnan.
  EXPECT_TRUE(std::isnan(*parse_double("nan")));
  for (const char* bad : {"", "-", "1.2.3", "e5", "0x", "1e", "abc", "1,5", "--1"})
    EXPECT_EQ(parse_double(bad), std::nullopt) << bad;
}

// The name comes from the wave file's name, with FAN.wav giving lower-case fan. A file that
// belongs to no known voice comes back as its whole path, so a message can still tell which sound
// was asked for.
TEST(ScenarioVoices, WaveFileToHandleName) {
  EXPECT_EQ(voice_name("gauges\\KALVER\\FAN.wav"), "fan");
  EXPECT_EQ(voice_name("gauges\\KALVER\\too_low_gear.wav"), "too_low_gear");
  EXPECT_EQ(voice_name("gauges\\KALVER\\alt.wav"), "alt");
  EXPECT_EQ(voice_name("gauges\\KALVER\\other.wav"), "gauges\\KALVER\\other.wav");
}

// The requests as the sound device saw them, made here through the module's
// own voices (linked in) on the platform the host has just reset.
TEST(ScenarioVoices, RequestsMatchInOrderWithTheLevelAskedBeforeEach) {
  ASSERT_EQ(chdir(KV_SIM_DIR), 0);  // the wave files are found from here
  Host host(KV_HOST_FIXTURE);
  // Runs after the Host is built because the host resets the platform; voices loaded earlier would
  // belong to the state before that reset. The null check that follows stops the test if the wave
  // files were not found.
  module_init();
  ASSERT_NE(voice_pullup, nullptr);
  // Four requests make up the queue for the rows below: pullup at 85 once, fan at 50 looping,
  // dc_gen stop, pullup at 85 once. The last argument selects looping, 0 for once and 1 for loop.
  voice_play(voice_pullup, 85, 0);
  voice_play(voice_fan, 50, 1);
  voice_stop(voice_dc_gen);
  voice_play(voice_pullup, 85, 0);
  // Built after the requests were made, so the run has to pick up what the platform already
  // recorded and not just what happens during its own steps.
  ScenarioRun run(host, "t.scn");
  struct Row {
    const char* line;
    bool passes;
  };
  // The rows share one run and depend on their order. A failed expectation leaves its request in
  // the queue, which is why fan can fail twice and then match. "expect no voice" differs: it
  // reports what is left and uses it up, so the same line passes the second time.
  const Row rows[] = {
      {"expect voice pullup play 85 once", true},
      {"expect voice fan play 50 once", false},  // it loops; still unmatched
      {"expect voice fan play 40 loop", false},  // at another level
      {"expect voice dc_gen stop", false},       // not next
      {"expect voice fan play 50 loop", true},
      {"expect voice dc_gen stop", true},
      {"expect no voice", false},  // the second pullup ...
      {"expect no voice", true},   // ... counted as seen by the first
      {"expect voice pullup play 85 once", false},
  };
  // Whether a row passed is read from the failure count: unchanged after the step means passed.
  // The count is taken anew for each row because earlier rows are meant to raise it.
  for (const Row& r : rows) {
    int failed = run.failed();
    // Gives the run the place and text of the line before its step runs, as the steps are called
    // here directly and not by panelhost's own loop.
    run.at(1, r.line);
    for (auto& l : parse_scenario("t.scn", r.line).lines) l.step.run(run);
    EXPECT_EQ(run.failed() == failed, r.passes) << r.line;
  }
  module_deinit();
}

// Lines refused before anything runs: each names file:line and what was
// expected there. The fixture module's gauge FIX: 0 root, 1 icon, 2 static
// (hidden), 3 icon, 4 string, 5 needle, 6 icon; two child rectangles, the
// first 20 by 20.
TEST(ScenarioRefusals, MalformedLinesSayWhatWasExpected) {
  struct Row {
    std::string line;
    std::string says;
  };
  // Each text is a fragment of the message, so one line may appear twice to check two parts of it,
  // as frobnicate does. Range rows sit just past the edge: x = 20 in a box 20 wide, whose last
  // column is 19; element 7 where the last is 6; 4294967296 and 2147483648, one above the largest
  // unsigned and signed 32-bit values.
  const Row rows[] = {
      {"frobnicate", "expected a command (install, var, clock, wait, frame, frames, click, "},
      {"frobnicate", "), got \"frobnicate\""},
      {"expect", "expected one of key, no, voice, frame, hidden, shown, value, text"},
      {"expect", " after \"expect\", got end of line"},
      {"expect no keys", "expected one of key, voice after \"expect no\", got \"keys\""},
      {"expect no key 1", "expected end of line, got \"1\""},
      {"install", "expected a gauge name or \"all\""},
      {"install FIX", "expected a gauge not yet installed, got \"FIX\""},
      {"install NOPE", "expected a gauge of the catalogue, got \"NOPE\""},
      {"var 0x49 1", "expected \"=\", got \"1\""},
      {"var 0 = 1", "expected a host variable token"},
      {"var 0x49 = one", "expected a value"},
      {"clock 4294967296", "expected a clock reading in milliseconds, 0 to 4294967295"},
      {"clock -1", "expected a clock reading"},
      {"wait 1.5", "expected milliseconds to wait"},
      {"frames 3 every", "expected milliseconds between frames, got end of line"},
      {"frames 3 each 50", "expected end of line, got \"each\""},
      {"click FIX 2", "expected a child rectangle of FIX (it has 2), got \"2\""},
      {"click FIX 0 at 20 5", "expected a point inside the 20 by 20 box of FIX rectangle 0"},
      {"click FIX 0 at 5", "expected a y offset"},
      {"click OH 0", "expected a gauge of the catalogue, got \"OH\""},
      {"expect key", "expected a key event number"},
      {"expect key 0x10001 2147483648", "expected the value sent"},
      {"expect voice pop stop", "expected a voice (fan, dc_gen"},
      {"expect voice fan play 50", "expected \"once\" or \"loop\", got end of line"},
      {"expect voice fan start", "expected \"play\" or \"stop\", got \"start\""},
      {"expect frame FIX 1", "expected an element GAUGE#N or GAUGE#name, got \"FIX\""},
      {"expect frame FIX#7 0", "expected an element of FIX (0 to 6), got \"FIX#7\""},
      {"expect frame FIX#5 0", "expected an icon at FIX#5, got a needle"},
      {"expect frame FIX#1 shown", "expected a frame number or \"hidden\""},
      {"expect value FIX#1 0", "expected a needle, slider, moving image or sprite at FIX#1, "
                               "got an icon"},
      {"expect value FIX#5 x 0", "expected no axis for a needle at FIX#5, got \"x\""},
      {"expect value FIX#5 1 0.1", "expected a tolerance ~T (~0.01), got \"0.1\""},
      {"expect value FIX#5 1 ~-1", "expected a tolerance ~T"},
      {"expect text FIX#4 0", "expected a \"quoted\" text, got \"0\""},
      {"expect text FIX#3 \"0\"", "expected a string at FIX#3, got an icon"},
      {"expect hidden FIX#-1", "expected an element GAUGE#N"},
      {"expect text FIX#4 \"0", "expected a closing \""},
      // Names: looked up in the module's names (the fixture has none).
      {"expect frame FIX#lamp 1",
       "expected an element name of FIX (panelhost tree FIX lists them), got \"FIX#lamp\""},
      {"expect frame FIX#Lamp 1", "expected an element GAUGE#N or GAUGE#name, got \"FIX#Lamp\""},
      {"click FIX knob", "expected a child rectangle name of FIX (panelhost tree FIX lists them), "
                         "got \"knob\""},
      {"var nope_ft = 1", "expected a host variable token (0x3c) or its name (on_ground), got "
                          "\"nope_ft\" (docs/host-variables.md lists the tokens)"},
      {"expect key nope", "expected a key event number (0x1018C) or name (engine1_start), got "
                          "\"nope\""},
      {"ignore", "expected \"key\" or \"voice\", got end of line"},
      {"ignore voice pop", "expected a voice (fan, dc_gen"},
      {"ignore key 0x10001 1", "expected end of line, got \"1\""},
  };
  // The module's records are enough for checking, so no Host is made and no gauge is run.
  LoadedModule records(KV_HOST_FIXTURE);
  for (const Row& r : rows) {
    std::string message;
    try {
      // The row's line always stands third, after an install and a frame, so that rows about FIX
      // are not refused merely because the gauge is not installed. A refusal may come from parsing
      // or from the check against the module; both throw ScenarioError and count alike.
      check_scenario(parse_scenario("t.scn", "install FIX\nframe\n" + r.line + "\n"), records);
    } catch (const ScenarioError& e) {
      message = e.what();
    }
    // rfind with position 0 looks at the start alone, so this asks whether the message begins with
    // the place. A line that was wrongly accepted leaves the message empty and fails here.
    EXPECT_EQ(message.rfind("t.scn:3: ", 0), 0u) << r.line << ": " << message;
    EXPECT_NE(message.find(r.says), std::string::npos) << r.line << ": " << message;
  }
}

TEST(ScenarioRefusals, ChecksThatNeedAnEarlierLine) {
  LoadedModule records(KV_HOST_FIXTURE);
  // Returns the message of the refusal, or an empty string when the scenario is accepted, so the
  // tests below can compare with "" to say that a text is well formed.
  auto refusal = [&](const std::string& text) {
    try {
      check_scenario(parse_scenario("t.scn", text), records);
    } catch (const ScenarioError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // The same click passes the rectangle check once FIX is installed; here the missing install is
  // what gets it refused.
  EXPECT_NE(refusal("click FIX 0\n").find("t.scn:1: expected an installed gauge, got \"FIX\""),
            std::string::npos);
  // Checking values before any frame is no malformed line: it fails when run.
  EXPECT_EQ(refusal("install FIX\nexpect frame FIX#1 0\n"), "");
  // The hidden flag is the element's own: no frame needed.
  EXPECT_EQ(refusal("install FIX\nexpect hidden FIX#2\n"), "");
  // "install all" has to count as installing each gauge of the catalogue, FIX among them, or the
  // text line would be refused.
  EXPECT_EQ(refusal("install all\nframe\nexpect text FIX#4 \"0\"\n"), "");
}

// On the real module: the catalogue's names, its rectangles and elements.
TEST(ScenarioRefusals, RealModuleRecords) {
  const std::string file = write_temp(
      "real.scn", "install OH PFD\nframe\nexpect shown PFD#0\nclick OH 999\n");
  CliResult r = panelhost("run " + file);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(file + ":4: expected a child rectangle of OH"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");  // nothing ran
}

TEST(ScenarioRun, FailuresAreReportedAtTheirLinesAndTheRunGoesOn) {
  const std::string file = selftest + "must_fail.scn";
  CliResult r = panelhost("run " + fixture() + file);
  EXPECT_EQ(r.status, 1);
  // Line numbers and values are tied to must_fail.scn, so inserting a line there moves the entries
  // below. The list holds the 11 failures of the summary. For :14:, 2.5 is 0.1 away from 2.4,
  // outside the tolerance of 0.05; in :23: the text is echoed with its escape as typed.
  const std::string expected[] = {
      ":5: expect key 0x10001 2: saw key 0x10001 1\n",
      ":8: expect no key: saw 1 unmatched: key 0x10001 1\n",
      ":9: expect frame FIX#1 2: saw frame 0\n",
      ":11: expect value FIX#5 1: saw 0\n",
      ":14: expect value FIX#5 2.4 ~0.05: saw 2.5\n",
      ":16: expect text FIX#4 \" 0\": saw \"0\"\n",
      ":17: expect shown FIX#2: saw it hidden\n",
      ":18: expect hidden FIX#3: saw it shown\n",
      ":19: expect voice pullup play 85 once: saw no voice request\n",
      ":22: expect key 0x10123 1: saw key 0x10123 0 (sent by the host)\n",
      ":23: expect text FIX#4 \"0\\\\\": saw \"0\"\n",
  };
  std::string want;
  for (const auto& line : expected) want += file + line;
  EXPECT_EQ(r.out, want + "4 passed, 11 failed\n");
}

TEST(ScenarioRun, ValuesBeforeTheFirstFrameFailAsNotSeen) {
  const std::string file = write_temp(
      "early.scn", "install FIX\nexpect frame FIX#1 hidden\nframes 0\nexpect text FIX#4 \"0\"\n"
                   "frame\nexpect frame FIX#1 0\n");
  CliResult r = panelhost("run " + fixture() + file);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, file + ":2: expect frame FIX#1 hidden: saw no frame since the gauge was installed\n" +
                       file + ":4: expect text FIX#4 \"0\": saw no frame since the gauge was installed\n" +
                       "1 passed, 2 failed\n");
}

TEST(ScenarioRun, ARefusedLineStopsEverythingWithStatusTwo) {
  const std::string good = selftest + "pass_fixture_frame.scn";
  const std::string bad =
      write_temp("bad.scn", "install FIX\nframe\nexpect frame FIX#1 2\n\nframes 3 evry 50\n");
  // The sound file goes first on purpose: an empty output then proves that all files are checked
  // before the first is run, not each one just before its turn.
  CliResult r = panelhost("run " + fixture() + good + " " + bad);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");  // not even the first file ran
  EXPECT_EQ(r.err, "panelhost run: " + bad + ":5: expected end of line, got \"evry\"\n");
}

// A file that stops shows where and why among the failures, counts as one
// failure, and the files after it still run; the exit status says a file
// stopped.
TEST(ScenarioRun, AStepThatCannotBeDoneStopsItsFileWithStatusTwo) {
  // The path is well formed, so the checks accept it; the missing folder shows only when the
  // render step runs. That makes this a stopped file and not a refused line, though both exit with
  // 2.
  const std::string file = write_temp(
      "broken.scn", "install OH\nframe\nrender /nonexistent/dir/x.png\nexpect shown OH#0\n");
  const std::string after = write_temp("after.scn", "install OH\nexpect shown OH#0\n");
  CliResult r = panelhost("run " + file + " " + after);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, file + ":3: render /nonexistent/dir/x.png: /nonexistent/dir/x.png: cannot "
                          "write the PNG file (no such folder: /nonexistent/dir) (the rest of "
                          "the file is not run)\n1 passed, 1 failed\n");  // line 4 did not run

  // -v: a line for each file; -q: nothing but failures and the summary.
  r = panelhost("run -v " + file + " " + after);
  EXPECT_NE(r.out.find("\n" + file + ": 0 passed, 1 failed (stopped)\n" + after +
                       ": 1 passed, 0 failed\n1 passed, 1 failed\n"),
            std::string::npos)
      << r.out;
  // The two options contradict each other, so giving both is a bad command line with status 2, and
  // the message names them both.
  r = panelhost("run -q -v " + after);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("-v and -q"), std::string::npos) << r.err;
}

// A PNG that cannot be written says why in words, not the drawing library's.
TEST(ScenarioRun, APictureThatCannotBeWrittenSaysWhy) {
  const std::string folder = scratch_dir() + "/read-only";
  std::filesystem::create_directories(folder);
  const std::string full = scratch_dir() + "/full.png";
  // Clears a link left by an earlier run, since create_symlink throws if the name exists. remove
  // takes away the link itself and does not follow it to the device.
  std::filesystem::remove(full);
  std::filesystem::create_symlink("/dev/full", full);
  // Replaces the folder's permissions with read and search alone. The folder can still be entered,
  // so the failure is about creating a file in it and not about finding it.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_exec);
  struct Case {
    std::string path, says;
  } cases[] = {
      {"/nonexistent/dir/x.png", "(no such folder: /nonexistent/dir)"},
      {folder + "/x.png", "(permission denied)"},
      {full, "(no space left on the device)"},  // a device that takes nothing
  };
  for (const Case& c : cases) {
    if (c.says == "(permission denied)" && ::geteuid() == 0) continue;  // root writes anyway
    const std::string file = write_temp("png.scn", "install OH\nframe\nrender " + c.path + "\n");
    CliResult r = panelhost("run " + file);
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_NE(r.out.find(c.path + ": cannot write the PNG file ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // Cairo's own text for a failed write speaks of an "output stream"; finding it here would mean
    // that the library's wording got through to the user.
    EXPECT_EQ(r.out.find("output stream"), std::string::npos) << r.out;
  }
  // Makes the folder writable again, so that it does not hinder whatever next uses or clears the
  // scratch directory.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

// Names in the messages and the trace: an element's number and name, a key
// event's name and what it does, a token's name.
TEST(ScenarioRun, MessagesAndTheTraceShowNumbersAndNames) {
  const std::string trace = scratch_path("names.jsonl");
  // The expectations are wrong by design, 118.31 against a displayed 118.30, because the names
  // appear in failure messages. The same element is addressed once by name and once by number, and
  // both must be reported as GS#12 left_nav.
  const std::string file = write_temp("names.scn",
                                      "install GS\n"
                                      "var left_nav_mhz_bcd = 0x1830\n"
                                      "frame\n"
                                      "expect text GS#left_nav \"118.31\"\n"
                                      "expect text GS#12 \"118.31\"\n"
                                      "click GS hdg\n"
                                      "expect key engine1_start\n");
  CliResult r = panelhost("run --trace " + trace + " " + file);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            file + ":4: expect text GS#left_nav \"118.31\": saw \"118.30\" (GS#12 left_nav)\n" +
                file + ":5: expect text GS#12 \"118.31\": saw \"118.30\" (GS#12 left_nav)\n" +
                file + ":7: expect key engine1_start: saw key 0x10218 1 (keep_on: turns on the "
                       "state the glareshield keeps on); expected 0x1018C (engine1_start: turns "
                       "the engine 1 starter while held)\n" +
                "0 passed, 3 failed\n");
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  const std::string t = text.str();
  // The trace writes the token in hex but the value in decimal: 0x1830 is 4096 + 2048 + 48 = 6192.
  // The clock reads 100000 because no frame or wait has moved it from its starting value.
  EXPECT_NE(t.find("\"line\":2,\"clock_ms\":100000,\"token\":\"0x18\","
                   "\"name\":\"left_nav_mhz_bcd\",\"value\":6192}"),
            std::string::npos);
  EXPECT_NE(t.find("{\"n\":12,\"name\":\"left_nav\",\"kind\":\"string\""), std::string::npos);
  EXPECT_NE(t.find("\"event\":\"0x10106\",\"name\":\"heading_mode\",\"value\":0,"
                   "\"by_host\":true"),
            std::string::npos);
}

// A file saved with a byte-order mark and CRLF line ends reads as its text;
// a token the host's table does not hold warns, and the line still runs.
TEST(ScenarioRun, ByteOrderMarkCrLfAndUnknownTokens) {
  // A hex escape in a C++ string takes in as many hex digits as follow. \xBF ends here because i
  // is not one; a scenario starting with "frame" or "click" would need the string split after the
  // mark.
  const std::string file = write_temp(
      "crlf.scn", "\xEF\xBB\xBFinstall GS\r\nvar 0x18 = 0x1830\r\nvar 0x7777 = 1\r\nframe\r\n"
                  "expect text GS#12 \"118.30\"\r\n");
  CliResult r = panelhost("run " + file);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "1 passed, 0 failed\n");
  // The warning goes to the error output and leaves the status at 0 and the pass count untouched.
  // Its line number shows that the CRLF ends are counted as single line breaks.
  EXPECT_EQ(r.err, "panelhost run: " + file + ":3: warning: token 0x7777 is not in the host's "
                   "variable table: no gauge reads it\n");
  // With -q the warning is dropped as well, while the file runs and passes as before.
  r = panelhost("run -q " + file);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
}

// Requests passed over by `ignore voice` are not counted; those kept past
// what the lines left can ask for are counted, not lost, as the sound log
// counts its own.
TEST(ScenarioRun, IgnoredVoicesAreNotCountedAndTheRestAre) {
  const std::string file = write_temp("ignore.scn",
                                      "install OH\n"
                                      "ignore voice fan\n"
                                      "frames 1000 every 50\n"
                                      "expect no voice\n"
                                      "frames 10\n"
                                      "expect voice dc_gen stop\n"
                                      "ignore voice dc_gen\n"
                                      "expect no voice\n");
  CliResult r = panelhost("run " + file);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, file + ":4: expect no voice: saw 1001 unmatched: voice dc_gen stop, voice "
                          "ap_warn play 100 once, voice dc_gen stop, voice dc_gen stop, voice "
                          "dc_gen stop, voice dc_gen stop, voice dc_gen stop, voice dc_gen stop, "
                          "...\n2 passed, 1 failed\n");
}

// tree shows what scenarios may write: element and rectangle names beside
// their numbers, tokens and key events with their names.
TEST(Names, TreeShowsThemBesideTheNumbers) {
  // Each gauge lists separate fragments, so the columns between them may change without breaking
  // the test. The newline before #6 ties the number to the start of its line.
  const std::pair<std::string, std::vector<std::string>> gauges[] = {
      {"OH", {"\n#6 ", " icon name=l_bat bitmap=", "  child       [1] name=l_bat box=",
              "var=0xa6(engine2_generator_on)"}},
      {"GS",
       {"[0] name=hdg box=", "key=0x10106(heading_mode)", "vars=0x18(left_nav_mhz_bcd),-,-"}},
      {"ND", {"text=\"Present Heading: %1!03d!\"", "var=0x53(tooltip_heading_deg)*1"}},
  };
  for (const auto& [gauge, shows] : gauges) {
    CliResult r = panelhost("tree " + gauge);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& s : shows)
      EXPECT_NE(r.out.find(s), std::string::npos) << gauge << ": " << s;
  }
}

// An expected key event behind others: how far, counting only those not
// ignored, and the ignore lines that would pass over those before it.
TEST(ScenarioRun, AKeyEventBehindOthersIsPointedTo) {
  const std::string file = write_temp("behind.scn",
                                      "install OH GS\n"
                                      "var parking_brake_set = 1\n"
                                      "var on_ground = 1\n"
                                      "click OH ext_pwr\n"
                                      "click OH start_l\n"
                                      "frames 2\n"
                                      "click GS hdg\n"
                                      "ignore key engine1_start\n"
                                      "expect key heading_mode\n");
  CliResult r = panelhost("run " + file);
  EXPECT_EQ(r.status, 1);
  // Two later means that one more event lies between keep_on and heading_mode once engine1_start
  // is left out. The hint names keep_on alone, so that one is a keep_on as well and a single
  // ignore line clears the way.
  EXPECT_EQ(r.out, file + ":9: expect key heading_mode: saw key 0x10218 1 (keep_on: turns on the "
                          "state the glareshield keeps on); expected 0x10106 (heading_mode: "
                          "engages or releases the heading mode); one that fits comes 2 later "
                          "(ignore key keep_on would pass over those before it)\n0 passed, 1 "
                          "failed\n");
}

TEST(ScenarioRun, FilesDoNotShareModuleState) {
  // Each file expects the fixture's install count, module state, to be 1.
  const std::string a = selftest + "fresh_module_a.scn";
  const std::string b = selftest + "fresh_module_b.scn";
  // The first file is run again at the end, so both a different file and the same file follow an
  // earlier run. A module kept loaded would count 2 and then 3 installs, and those files would
  // fail.
  CliResult r = panelhost("run " + fixture() + a + " " + b + " " + a);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "3 passed, 0 failed\n");
}

TEST(ScenarioRun, RealModuleIsLoadedAfresh) {
  {
    Host first(KV_MODULE_PATH);
    first.install("OH");
    // Leaves a mark in the module's own records: the hidden flag is set on the first element of
    // OH. The host goes out of scope before the second is made, so a module that was really
    // unloaded comes back without it.
    first.installed("OH")->views[0].element->image_flags |= hidden;
  }
  Host second(KV_MODULE_PATH);
  second.install("OH");
  EXPECT_EQ(second.installed("OH")->views[0].element->image_flags & hidden, 0u)
      << "the module stayed loaded between hosts (a STB_GNU_UNIQUE symbol keeps a module "
         "resident after dlclose: build it with -fno-gnu-unique)";
}

TEST(ScenarioRun, ClockSetWaitAndWrap) {
  Host host(KV_HOST_FIXTURE);
  ScenarioRun run(host, "t.scn");
  // Runs the steps directly, without check_scenario. Each call parses its text anew but works on
  // the same run and host, so the clock carries over from one call to the next.
  auto run_text = [&](const std::string& text) {
    for (auto& l : parse_scenario("t.scn", text).lines) l.step.run(run);
  };
  EXPECT_EQ(platform_clock_ms(), 100000u);  // a freshly started machine
  // 4294967000 + 295 = 4294967295, the last reading before the wrap; one more millisecond then
  // gives 0.
  run_text("clock 4294967000\nwait 295\n");
  EXPECT_EQ(platform_clock_ms(), 4294967295u);
  run_text("wait 1\n");
  EXPECT_EQ(platform_clock_ms(), 0u);  // wraps as the Windows clock does
  // Starts from the wrapped clock at 0. Each of the 4 frames moves it by 250, the first included,
  // hence 1000 and not 750.
  run_text("install FIX\nframes 4 every 250\n");
  EXPECT_EQ(platform_clock_ms(), 1000u);
  EXPECT_EQ(host.frame_count(), 4u);
}

TEST(ScenarioRun, TraceHoldsFramesKeysAndValues) {
  const std::string trace = scratch_path("trace.jsonl");
  CliResult r = panelhost("run " + fixture() + "--trace " + trace + " " + selftest +
                    "pass_fixture_frame.scn");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::ifstream in(trace);
  int frames = 0, keys = 0;
  bool saw_needle = false, saw_host_key = false;
  for (std::string line; std::getline(in, line);) {
    ASSERT_EQ(line.front(), '{');
    ASSERT_EQ(line.back(), '}');
    if (line.find("\"type\":\"frame\"") != std::string::npos) ++frames;
    if (line.find("\"type\":\"key\"") != std::string::npos) ++keys;
    // Matches the element's record character for character, so the order of the fields and the
    // form of the number (1234.5, no trailing zeros) are part of what is checked.
    saw_needle |= line.find("{\"n\":5,\"kind\":\"needle\",\"drawn\":true,\"value\":1234.5}") !=
                  std::string::npos;
    saw_host_key |= line.find("\"event\":\"0x10123\",\"value\":0,\"by_host\":true") !=
                    std::string::npos;
  }
  // Both counts belong to pass_fixture_frame.scn and change if frames or key events are added
  // there.
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(keys, 6);
  EXPECT_TRUE(saw_needle);
  EXPECT_TRUE(saw_host_key);
}

TEST(ScenarioRun, RecordingFollowsTheScenarioClock) {
  const std::string wav = scratch_path("mix.wav");
  // Three frames of 50 ms and a wait of 850 ms make 1000 ms of scenario time. The recording must
  // have that length however fast the run itself goes.
  const std::string scn = write_temp("rec.scn", "install FIX\nframes 3 every 50\nwait 850\n");
  CliResult r = panelhost("run " + fixture() + "--record-audio " + wav + " " + scn);
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(wav, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  uint32_t size = 0;
  // In a WAV file the chunk's size follows its four-letter name as a 32-bit little-endian number.
  // memcpy reads it without needing an aligned address, and the result is right as it stands on a
  // little-endian machine.
  std::memcpy(&size, bytes.data() + data + 4, 4);
  // Two channels of two bytes make 4 bytes a sample frame, so one second is 44100 * 4 = 176400
  // bytes.
  EXPECT_EQ(size, 44100u * 4);  // one second of 16-bit stereo
}

TEST(ScenarioRun, BadCommandLines) {
  const std::string good = selftest + "pass_fixture_frame.scn";
  // Inputs that never end or would block: refused before they are opened.
  const std::string fifo = scratch_path("fifo.scn");
  ::unlink(fifo.c_str());
  // mkfifo fails if the name exists, hence the unlink before it. Opening a pipe for reading blocks
  // until someone writes, and nobody does here, so a panelhost that opened it would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = scratch_path("huge.scn");
  {
    // The inner block closes the stream, so the file has its full size before panelhost looks at
    // it.
    std::ofstream f(huge);
    const std::string line = "frame\n";
    // Runs until the file is just past the ceiling. The lines are all valid, so size is the one
    // ground for refusal.
    for (size_t n = 0; n <= scenario_file_ceiling; n += line.size()) f << line;
  }
  // The second line is 7 + 5000 + 3 = 5010 characters, the number in the message. Without the
  // limit it would read as a plain "install FIX".
  const std::string long_line = write_temp("long.scn", "frame\ninstall" + std::string(5000, ' ') + "FIX\n");
  expect_refusals({
      {"run " + fifo, fifo + ": cannot read the scenario file (not a regular file)"},
      {"run /dev/zero", "/dev/zero: cannot read the scenario file (not a regular file)"},
      {"run " + scratch_dir(), "cannot read the scenario file (not a regular file)"},
      {"run " + huge, huge + ": cannot read the scenario file (larger than 16 MiB)"},
      {"run " + fixture() + long_line, long_line + ":2: expected a line of at most 4096 characters, got 5010"},
      {"run " + fixture() + "--trace /dev/full " + good,
       "/dev/full: cannot write the trace file (No space left on device)"},
      {"run", "expected one or more scenario files"},
      {"run --trace", "--trace needs a file name"},
      {"run --frobnicate " + good, "unknown option \"--frobnicate\""},
      {"run /nonexistent.scn", "/nonexistent.scn: cannot read the scenario file (no such file)"},
      {"run /nonexistent/x.scn", "/nonexistent/x.scn: cannot read the scenario file (no such file)"},
      {"run --record-audio /tmp/x.wav " + good + " " + good, "--record-audio records one"},
  });
  // The file is over 16 MiB, too much to leave lying in the scratch directory.
  std::remove(huge.c_str());
  ::unlink(fifo.c_str());
}

}  // namespace
