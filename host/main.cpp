// panelhost: loads the panel module and serves it as the simulator would.
#include <cstdio>
#include <cstring>
#include <exception>

#include "host/cli.h"
#include "host/cli_suggest.h"
#include "host/doc.h"
#include "host/error.h"
#include "host/fly.h"
#include "host/version.h"
#include "host/view/view.h"

namespace {

// The function's result becomes the exit status of the program.
struct Verb {
  const char* name;
  int (*run)(Args);
  const char* summary;
};

// The order here is the order of the help text. A verb added here is also dispatched and offered
// as a spelling hint; "help" is handled in run() instead.
constexpr Verb verbs[] = {
    {"list", cmd_list, "the gauge catalogue"},
    {"tree", cmd_tree, "one gauge's elements and mouse rectangles"},
    {"run", cmd_run, "run scenario files against the module"},
    {"render", cmd_render, "draw a gauge or a panel to a PNG file"},
    {"sounds", cmd_sounds, "the thirteen voices and their state"},
    {"doc", cmd_doc, "the gauge catalogue as HTML pages"},
    {"film", cmd_film, "film a flight on a panel, with its sound (MP4 or GIF)"},
    {"view", cmd_view, "the panel in a window: click it, hear it, set its variables"},
    {"fly", cmd_fly, "FlightGear started with the panel's aircraft, the panel in a window on it"},
};

void usage(FILE* to) {
  std::fprintf(to,
               "usage: panelhost [--module FILE.gau] VERB [ARGS...]\n"
               "       panelhost help [VERB] | --help | --version\n"
               "Loads a gauge module (default: gauges/KALVER.gau beside panelhost).\n\n");
  for (const Verb& v : verbs) std::fprintf(to, "  %-8s %s\n", v.name, v.summary);
  std::fprintf(to, "  %-8s %s\n", "help", "a verb's help, as 'panelhost VERB --help' prints it");
  std::fprintf(to, "\n'panelhost VERB --help' tells more.\n");
}

// "--module FILE" (or "--module=FILE") before the verb: taken out of the
// words and given to the verb after it.
Args module_before_verb(Args& words) {
  // Only the front of the words is looked at, so a --module after the verb stays among that verb's
  // own arguments.
  if (words.empty()) return {};
  if (words[0] == "--module") {
    if (words.size() < 2) throw HostError("--module needs a file name");
    Args module{words[0], words[1]};
    words.erase(words.begin(), words.begin() + 2);
    return module;
  }
  // Searching back from position 0 can match only at the start, which makes this a prefix test.
  if (words[0].rfind("--module=", 0) == 0) {
    Args module{words[0]};
    words.erase(words.begin());
    return module;
  }
  return {};
}

int run(Args words) {
  Args module = module_before_verb(words);
  // No words at all is a usage error: the text goes to stderr and the status is 2. Asked for, it
  // goes to stdout with status 0.
  if (words.empty() || words[0] == "--help" || words[0] == "-h") {
    usage(words.empty() ? stderr : stdout);
    return words.empty() ? 2 : 0;
  }
  if (words[0] == "--version") {
    std::printf("panelhost (KALVER panel) %s\n", KV_VERSION);
    return 0;
  }
  // help VERB runs VERB --help: one text for both.
  std::string verb = words[0];
  Args args(words.begin() + 1, words.end());
  if (verb == "help") {
    if (args.empty() || args[0] == "help") {
      usage(stdout);
      return 0;
    }
    if (args.size() > 1) {
      std::fprintf(stderr, "panelhost help: takes one verb, not \"%s\"\n", args[1].c_str());
      return 2;
    }
    // "help list" becomes "list --help" and takes the ordinary path below.
    verb = args[0];
    args = Args{"--help"};
  }
  // The module words go in front: "--module X.gau tree OH" calls cmd_tree with --module, X.gau,
  // OH.
  args.insert(args.begin(), module.begin(), module.end());
  // Starts with "help" because the table lacks it. The loop adds each name it passes, so the list
  // is complete whenever no verb has matched.
  std::vector<std::string> names{"help"};
  for (const Verb& v : verbs) {
    names.push_back(v.name);
    if (verb != v.name) continue;
    // Failures are caught here so that the message can name the verb.
    try {
      return v.run(args);
    } catch (const HostError& e) {
      std::fprintf(stderr, "panelhost %s: %s\n", v.name, e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "panelhost %s: %s\n", v.name, e.what());
      return 2;
    }
  }
  // A leading dash marks a mistyped option, so the hint is drawn from the options and not from the
  // verbs.
  const bool option = !verb.empty() && verb[0] == '-';
  std::string hint =
      did_you_mean(verb, option ? std::vector<std::string>{"--module", "--help", "--version"} : names);
  if (option)
    std::fprintf(stderr, "panelhost: unknown option \"%s\" before the verb%s\n", verb.c_str(),
                 hint.empty() ? " (try panelhost --help)" : hint.c_str());
  else
    std::fprintf(stderr, "panelhost: unknown verb \"%s\"%s\n", verb.c_str(),
                 hint.empty() ? " (try panelhost --help)" : hint.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Catches what is thrown outside a verb, such as --module without a file name.
  try {
    return run(Args(argv + 1, argv + argc));
  } catch (const HostError& e) {
    std::fprintf(stderr, "panelhost: %s\n", e.what());
    return 2;
  }
}
