// panelhost view (docs/view.md): the verb, and the panel it opens by default.
#pragma once

#include <string>

// The bundled panel.cfg: beside the module (gauges/KALVER/panel.cfg, as the
// release lays it out), then where make install puts it
// (PREFIX/share/kalver/), then the source tree's share/. Throws HostError
// when none is there.
std::string default_panel_cfg(const std::string& module_path);

#include "host/cli.h"

int cmd_view(Args args);
