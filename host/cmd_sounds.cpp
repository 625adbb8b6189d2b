#include <cstdio>

#include "host/cli.h"

int cmd_sounds(Args args) {
  if (wants_help(args)) {
    std::printf("usage: panelhost sounds (not built yet)\n");
    return 0;
  }
  std::fprintf(stderr, "panelhost sounds: not built yet\n");
  return 2;
}
