// panelhost run: scenario files against the module (docs/scenarios.md).
#include <cstdio>

#include "host/cli.h"
#include "host/error.h"
#include "host/flightgear_link.h"
#include "host/scenario.h"
#include "platform/native/control.h"

namespace {

// The text comes in three parts: the fixed usage, one entry for each row of scenario_commands(),
// and the closing notes. A command added to that table therefore appears here without a change to
// this function.
void help() {
  std::printf(
      "usage: panelhost run [--module FILE.gau] [--trace FILE.jsonl] [--record-audio FILE.wav]\n"
      "                     [--flightgear [HOST:]PORT [--flightgear-aircraft NAME]] [-v|-q]\n"
      "                     FILE.scn...\n"
      "Runs scenario files, each against a freshly loaded module, and checks what the panel\n"
      "shows, sends and says. Prints each failed expectation as file:line and the line\n"
      "\"N passed, N failed\". A file that stops (a step that cannot be done) prints\n"
      "file:line and why, counts as a failure, and the other files still run. Exit status:\n"
      "0 all passed, 1 an expectation failed, 2 a line was refused (nothing runs) or a file\n"
      "stopped.\n\n"
      "  --trace FILE.jsonl       each frame's element values, key and voice events and the\n"
      "                           variables set, as JSON lines with numbers and names\n"
      "  --record-audio FILE.wav  record the mix (one scenario file)\n"
      "  -v, --verbose            a line \"FILE: N passed, N failed\" for each file\n"
      "  -q, --quiet              only the failures and the summary (no warnings)\n"
      "  --flightgear [HOST:]PORT each file's host takes FlightGear's output on UDP PORT and\n"
      "                           sends the panel's commands to HOST:PORT+1 (default HOST\n"
      "                           127.0.0.1); flightgear wait lines wait for it (docs/flightgear.md)\n"
      "  --flightgear-aircraft NAME  the aircraft FlightGear flies: kvtwin (default) or c172p\n"
      "  --real-clock             the Windows host: the module reads the machine's clock and\n"
      "                           clock and wait sleep until it reads so (docs/windows.md)\n"
      "Options take their value as \"--opt value\" or \"--opt=value\"; -- ends the options\n"
      "(the words after it are files, even those whose names start with a dash).\n\n"
      "One command a line; # at the start of a line or after white space starts a comment.\n"
      "Numbers: decimal or 0x hex; doubles with a point or exponent (also nan, inf).\n"
      "GAUGE#N is element N of a gauge in drawing order, 0 being the root; GAUGE#name and a\n"
      "rectangle's, token's or key event's name work wherever its number does\n"
      "(panelhost tree GAUGE lists the names).\n\n");
  // A usage of up to 44 characters shares its line with the summary. A longer one gets a line of
  // its own, and the summary follows on the next line behind an empty field of 44, so all
  // summaries start in the same column.
  for (const CommandRow& c : scenario_commands())
    if (std::char_traits<char>::length(c.usage) > 44)
      std::printf("  %s\n  %-44s %s\n", c.usage, "", c.summary);
    else
      std::printf("  %-44s %s\n", c.usage, c.summary);
  std::printf(
      "\nExpectations read the state after the last frame; key and voice expectations match\n"
      "the events not yet matched, in order. The clock starts at 100000 ms in every file.\n"
      "docs/scenarios.md tells more, with examples.\n");
}

}  // namespace

// Options are settled and checked before run_scenarios starts, so a bad command line throws
// HostError before a scenario runs. The exit status is 0 for help and otherwise whatever
// run_scenarios returns.
int cmd_run(Args args) {
  if (wants_help(args)) {
    help();
    return 0;
  }
  RunOptions options;
  // --module is taken out of args first, because the option table below does not list it.
  options.module_path = take_module_option(args);
  // The rows marked true carry a value and a description of it; the others are plain flags.
  const ParsedArgs p =
      parse_options(args,
                    {{"--trace", nullptr, true, "a file name (FILE.jsonl)"},
                     {"--record-audio", nullptr, true, "a file name (FILE.wav)"},
                     {"--verbose", "-v"},
                     {"--quiet", "-q"},
                     {"--real-clock", nullptr},
                     {"--flightgear", nullptr, true, "[HOST:]PORT"},
                     {"--flightgear-aircraft", nullptr, true, "an aircraft (kvtwin, c172p)"}},
                    "run");
  options.trace_path = p.value("--trace");
  options.audio_path = p.value("--record-audio");
  options.verbose = p.has("--verbose");
  options.quiet = p.has("--quiet");
  // From here args holds only the file names, which the checks on its size further down rely on.
  args = p.positional;
  if (options.verbose && options.quiet) throw HostError("-v and -q cannot be given together");
  // The Windows host's clock mode is the run's: every file's module reads it.
#if defined(_WIN32)
  if (p.has("--real-clock")) native_clock_use_realtime(true);
#else
  // The option is refused here rather than ignored, so nobody takes a run on the scenario's clock
  // for one on the machine's.
  if (p.has("--real-clock"))
    throw HostError("--real-clock is the Windows host's; this host's clock is the scenario's");
#endif
  FlightGearChoice fg;
  // fg is filled in only when the options ask for FlightGear; otherwise make_feed stays unset.
  if (flightgear_choice(p, fg)) {
#if defined(_WIN32)
    throw HostError("--flightgear is the native host's: this host has no FlightGear link");
#endif
    // The lambda copies fg, so it does not depend on this function's locals. Each call makes a new
    // link, attaches it to the host it was given and hands ownership to the caller.
    options.make_feed = [fg](Host& host) -> std::unique_ptr<HostFeed> {
      auto link = std::make_unique<FlightGearLink>(fg.at, fg.aircraft);
      link->attach(host);
      return link;
    };
  }
  if (args.empty()) throw HostError("expected one or more scenario files (FILE.scn)");
  // One path can hold one recording. With a.scn and b.scn the message ends in "got 2"; an empty
  // path means no recording was asked for, and then the number of files is free.
  if (!options.audio_path.empty() && args.size() != 1)
    throw HostError("--record-audio records one scenario file, got " +
                    std::to_string(args.size()));
  return run_scenarios(args, options);
}
