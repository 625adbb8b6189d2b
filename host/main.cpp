// panelhost: loads the panel module and serves it as the simulator would.
#include <cstdio>
#include <cstring>
#include <exception>

#include "host/cli.h"
#include "host/error.h"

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
               "Loads a gauge module (default: gauges/KALVER.gau beside panelhost).\n\n");
  for (const Verb& v : verbs) std::fprintf(to, "  %-8s %s\n", v.name, v.summary);
  std::fprintf(to, "\n'panelhost VERB --help' tells more.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const Verb& v : verbs) {
    if (std::strcmp(argv[1], v.name) != 0) continue;
    try {
      return v.run(Args(argv + 2, argv + argc));
    } catch (const HostError& e) {
      std::fprintf(stderr, "panelhost %s: %s\n", v.name, e.what());
      return 2;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "panelhost %s: %s\n", v.name, e.what());
      return 2;
    }
  }
  std::fprintf(stderr, "panelhost: unknown verb \"%s\" (try panelhost --help)\n", argv[1]);
  return 2;
}
