// The verbs the Windows host leaves to the native host: drawing needs the
// native renderer, and the sound log is the native platform's.
#include <cstdio>

#include "host/cli.h"

namespace {
int unavailable(const char* verb, const Args& args) {
  if (wants_help(args)) {
    std::printf("usage: panelhost %s (native host only)\n", verb);
    return 0;
  }
  std::fprintf(stderr, "panelhost %s: not available in the Windows host\n", verb);
  return 2;
}
}  // namespace

int cmd_render(Args args) { return unavailable("render", args); }
int cmd_sounds(Args args) { return unavailable("sounds", args); }
