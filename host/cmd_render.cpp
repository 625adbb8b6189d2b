// panelhost render: one gauge or a whole panel drawn to a PNG file.
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "host/cli.h"
#include "host/error.h"
#include "host/host.h"
#include "host/panel_render.h"
#include "host/render.h"
#include "host/render_step.h"
#include "host/scenario.h"

namespace {

constexpr const char* usage_text =
    "usage: panelhost render GAUGE -o FILE.png [--scale N] [--scenario FILE.scn]\n"
    "                        [--module FILE.gau] [--pack FILE]\n"
    "       panelhost render --panel FILE.cfg -o FILE.png [--scale N] [--scenario FILE.scn]\n"
    "                        [--module FILE.gau] [--pack FILE]\n"
    "Draws one gauge, or every window of a panel configuration, after one host frame,\n"
    "or as the last frame of a scenario left it.\n"
    "  -o FILE.png      the picture to write\n"
    "  --scenario FILE  run this scenario script first (panelhost run --help); gauges it\n"
    "                   did not install are installed and a frame is run before drawing\n"
    "  --scale N        device pixels per gauge pixel (per design unit for a panel),\n"
    "                   0.1 to 8; default 1\n"
    "  --panel FILE     a panel.cfg: [WindowNN] sections with gaugeNN=KALVER!NAME, x, y[, w[, h]]\n"
    "  --pack FILE      the bitmaps (default: KALVER.pack beside the module)\n";

struct RenderArgs {
  std::string gauge;
  std::string panel;
  std::string out;
  std::string pack;
  std::string scenario;
  double scale = 1.0;
};

std::string take_value(Args& args, size_t i) {
  if (i + 1 >= args.size()) throw HostError(args[i] + " needs a value");
  std::string v = args[i + 1];
  args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
  return v;
}

RenderArgs parse_args(Args& args) {
  RenderArgs r;
  for (size_t i = 0; i < args.size();) {
    const std::string& a = args[i];
    if (a == "-o") {
      r.out = take_value(args, i);
    } else if (a == "--panel") {
      r.panel = take_value(args, i);
    } else if (a == "--pack") {
      r.pack = take_value(args, i);
    } else if (a == "--scenario") {
      r.scenario = take_value(args, i);
    } else if (a == "--scale") {
      std::string v = take_value(args, i);
      size_t used = 0;
      double s = 0;
      try {
        s = std::stod(v, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != v.size() || !(s >= 0.1 && s <= 8.0))
        throw HostError("--scale expects a number from 0.1 to 8, got \"" + v + "\"");
      r.scale = s;
    } else if (!a.empty() && a[0] == '-') {
      throw HostError("unknown option \"" + a + "\" (try panelhost render --help)");
    } else {
      if (!r.gauge.empty()) throw HostError("one gauge only, got \"" + r.gauge + "\" and \"" + a + "\"");
      r.gauge = a;
      ++i;
    }
  }
  if (r.out.empty()) throw HostError("-o FILE.png is required");
  if (r.gauge.empty() == r.panel.empty())
    throw HostError("name either one GAUGE or --panel FILE.cfg");
  return r;
}

void warn(const LeftOut& left) {
  for (const std::string& g : left.outside)
    std::fprintf(stderr, "panelhost render: %s lies wholly outside its window, not drawn\n",
                 g.c_str());
  if (left.missing.empty()) return;
  std::string ids;
  for (int32_t id : left.missing) ids += " " + std::to_string(id);
  std::fprintf(stderr, "panelhost render: %zu bitmaps are not in the pack, left undrawn:%s\n",
               left.missing.size(), ids.c_str());
}

// Runs a scenario's steps on the host; false when an expectation failed.
bool run_scenario(Host& host, const std::string& path) {
  Scenario s;
  try {
    s = parse_scenario_file(path);
    check_scenario(s, host.module());
  } catch (const ScenarioError& e) {
    throw HostError(e.what());
  }
  ScenarioRun run(host, s.file);
  run_lines(s, run);
  return run.failed() == 0;
}

}  // namespace

int cmd_render(Args args) {
  if (wants_help(args)) {
    std::printf("%s", usage_text);
    return 0;
  }
  std::string module_path = take_module_option(args);
  RenderArgs r = parse_args(args);
  ResourcePack pack = load_pack(r.pack.empty() ? pack_beside(module_path) : r.pack);
  Host host(module_path);
  bool expectations_held = r.scenario.empty() || run_scenario(host, r.scenario);
  size_t installed_before = host.gauges().size();
  bool framed = host.frame_count() > 0;
  PanelConfig cfg;
  if (!r.panel.empty()) {
    cfg = load_panel_cfg(r.panel);
    install_placed(host, cfg);
  } else if (host.installed(r.gauge) == nullptr) {
    host.install(r.gauge);
  }
  if (!framed || host.gauges().size() != installed_before) host.frame();
  warn(r.panel.empty() ? write_gauge_png(host, pack, r.gauge, r.scale, r.out)
                       : write_panel_png(host, pack, cfg, r.scale, r.out));
  return expectations_held ? 0 : 1;
}
