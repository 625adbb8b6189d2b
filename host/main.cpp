// panelhost: loads the panel module and serves it as the simulator would.
#include <cstdio>
#include <cstring>
#include <exception>

#include "host/cli.h"
#include "host/error.h"
#include "host/version.h"

namespace {

struct Verb {
  const char* name;
  int (*run)(Args);
  const char* summary;
};

constexpr Verb verbs[] = {
    {"list", cmd_list, "the gauge catalogue"},
    {"tree", cmd_tree, "one gauge's elements and mouse rectangles"},
    {"run", cmd_run, "run scenario files against the module"},
    {"render", cmd_render, "draw a gauge or a panel to a PNG file"},
    {"sounds", cmd_sounds, "the thirteen voices and their state"},
};

void usage(FILE* to) {
  std::fprintf(to,
               "usage: panelhost VERB [--module FILE.gau] [ARGS...]\n"
               "       panelhost help [VERB] | --help | --version\n"
               "Loads a gauge module (default: gauges/KALVER.gau beside panelhost).\n\n");
  for (const Verb& v : verbs) std::fprintf(to, "  %-8s %s\n", v.name, v.summary);
  std::fprintf(to, "  %-8s %s\n", "help", "a verb's help, as 'panelhost VERB --help' prints it");
  std::fprintf(to, "\n'panelhost VERB --help' tells more.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("panelhost (KALVER panel) %s\n", KV_VERSION);
    return 0;
  }
  // help VERB runs VERB --help: one text for both.
  const char* verb = argv[1];
  Args args(argv + 2, argv + argc);
  if (!std::strcmp(verb, "help")) {
    if (argc == 2 || !std::strcmp(argv[2], "help")) {
      usage(stdout);
      return 0;
    }
    if (argc > 3) {
      std::fprintf(stderr, "panelhost help: takes one verb, not \"%s\"\n", argv[3]);
      return 2;
    }
    verb = argv[2];
    args = Args{"--help"};
  }
  for (const Verb& v : verbs) {
    if (std::strcmp(verb, v.name) != 0) continue;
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
  std::fprintf(stderr, "panelhost: unknown verb \"%s\" (try panelhost --help)\n", verb);
  return 2;
}
