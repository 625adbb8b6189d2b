#include <cstdio>

#include "host/cli.h"

int cmd_render(Args args) {
  if (wants_help(args)) {
    std::printf("usage: panelhost render (not built yet)\n");
    return 0;
  }
  std::fprintf(stderr, "panelhost render: not built yet\n");
  return 2;
}
