// The verbs the Windows host leaves to the native host: drawing needs the
// native renderer (render, doc, film; view also SDL's window and sound), and
// the sound log is the native platform's.
#include <cstdio>

#include "host/cli.h"
#include "host/doc.h"
#include "host/view/view.h"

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
int cmd_doc(Args args) { return unavailable("doc", args); }
int cmd_film(Args args) { return unavailable("film", args); }
int cmd_view(Args args) { return unavailable("view", args); }
