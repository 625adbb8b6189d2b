#include <cstdio>

#include "host/cli.h"

int cmd_run(Args args) {
  if (wants_help(args)) {
    std::printf("usage: panelhost run (not built yet)\n");
    return 0;
  }
  std::fprintf(stderr, "panelhost run: not built yet\n");
  return 2;
}
