// panelhost render: one gauge or a whole panel drawn to a PNG file.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "host/cli.h"
#include "host/cli_suggest.h"
#include "host/error.h"
#include "host/host.h"
#include "host/panel_render.h"
#include "host/render.h"
#include "host/render_setup.h"
#include "host/render_step.h"
#include "host/scenario.h"

namespace {

constexpr const char* usage_text =
    "usage: panelhost render GAUGE -o FILE.png [--scale N] [--scenario FILE.scn]\n"
    "                        [--module FILE.gau] [--pack FILE] [--show-rects] [--show-elements]\n"
    "       panelhost render --panel FILE.cfg -o FILE.png [--scale N] [--scenario FILE.scn]\n"
    "                        [--module FILE.gau] [--pack FILE] [--show-rects] [--show-elements]\n"
    "Draws one gauge, or every window of a panel configuration, after one host frame,\n"
    "or as the last frame of a scenario left it.\n"
    "  -o FILE.png      the picture to write (PNG only; - writes it to standard output)\n"
    "  --scenario FILE  run this scenario script first (panelhost run --help); gauges it\n"
    "                   did not install are installed and a frame is run before drawing\n"
    "  --scale N        device pixels per gauge pixel (per design unit for a panel),\n"
    "                   0.1 to 8; default 1\n"
    "  --panel FILE     a panel.cfg: [WindowNN] sections with gaugeNN=KALVER!NAME, x, y[, w[, h]];\n"
    "                   other libraries' gauges are drawn as labelled placeholders\n"
    "  --pack FILE      the bitmaps (default: KALVER.pack beside the module)\n"
    "  --show-rects     over the picture, each mouse rectangle's box with its number\n"
    "                   and name (child rectangles, numbered as click takes them)\n"
    "  --show-elements  over the picture, each element's position (a cross) with its\n"
    "                   number and name (GAUGE#N of the scenario language)\n"
    "Options take their value as \"--opt value\" or \"--opt=value\"; -- ends the options.\n";

// What parse_args guarantees on return: out is not empty, and exactly one of gauge and panel is
// set. An empty pack or scenario means the option was not given.
struct RenderArgs {
  std::string gauge;
  std::string panel;
  std::string out;
  std::string pack;
  std::string scenario;
  double scale = 1.0;
  Overlay overlay;
};

// The file name's extension, lower-cased, or empty.
std::string extension(const std::string& path) {
  // A dot counts only after the last slash: "a.b/pic" has no extension, while "out/PIC.PNG" gives
  // "png".
  size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return lower_case(path.substr(dot + 1));
}

RenderArgs parse_args(const Args& args) {
  const ParsedArgs p = parse_options(args,
                                     {{"-o", nullptr, true},
                                      {"--panel", nullptr, true},
                                      {"--pack", nullptr, true},
                                      {"--scenario", nullptr, true},
                                      {"--scale", nullptr, true},
                                      {"--show-rects"},
                                      {"--show-elements"}},
                                     "render");
  RenderArgs r;
  r.out = p.value("-o");
  r.panel = p.value("--panel");
  r.pack = p.value("--pack");
  r.scenario = p.value("--scenario");
  r.overlay.rects = p.flags.count("--show-rects") > 0;
  r.overlay.elements = p.flags.count("--show-elements") > 0;
  r.scale = number_option(p, "--scale", 0.1, 8.0, 1.0);
  for (const std::string& a : p.positional) {
    if (!r.gauge.empty()) throw HostError("one gauge only, got \"" + r.gauge + "\" and \"" + a + "\"");
    r.gauge = a;
  }
  if (r.out.empty()) throw HostError("-o FILE.png is required");
  // The extension is checked before any gauge is loaded or scenario run, so a wrong name costs no
  // time. "-" is exempt, having no extension to check.
  if (std::string ext = extension(r.out); r.out != "-" && ext != "png")
    throw HostError("-o " + r.out + ": only PNG pictures are written; name the file FILE.png" +
                    (ext.empty() ? "" : ", not ." + ext) + " (or - for standard output)");
  // The two are equal when both are empty or both are given, so one comparison refuses both
  // mistakes.
  if (r.gauge.empty() == r.panel.empty())
    throw HostError("name either one GAUGE or --panel FILE.cfg");
  return r;
}

// Reports what the drawing left out, on stderr, so a PNG going to standard output stays intact. It
// does not touch the exit status. Gauges get a line each; missing bitmaps share one line with
// their count and numbers.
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

}  // namespace

// Runs the scenario first, if any, then installs what the picture still needs, steps a frame only
// where required, and draws. The order matters: the picture shows the state the scenario left, and
// installing earlier would change what the scenario starts from.
int cmd_render(Args args) {
  if (printed_help(args, usage_text)) return 0;
  std::string module_path = take_module_option(args);
  RenderArgs r = parse_args(args);
  ResourcePack pack = load_pack_option(module_path, r.pack);
  Host host(module_path);
  // True without a scenario. A failed expectation does not stop the drawing; it is kept for the
  // exit status, so the picture is there to show what went wrong.
  bool expectations_held = r.scenario.empty() || run_scenario_file(host, r.scenario);
  // Both values are taken after the scenario and before the installs below, since they are
  // compared with the state after those.
  size_t installed_before = host.gauges().size();
  bool framed = host.frame_count() > 0;
  PanelConfig cfg;
  if (!r.panel.empty()) {
    cfg = load_panel_cfg(r.panel);
    for (const std::string& line : other_libraries(cfg))
      std::fprintf(stderr, "panelhost render: %s\n", line.c_str());
    install_placed(host, cfg);
  } else if (host.installed(r.gauge) == nullptr) {
    host.install(r.gauge);
  }
  // A frame runs if none has yet, or if the installs added gauges that have had none. If a
  // scenario installed the gauge and ran 10 frames, the count is unchanged and no eleventh frame
  // moves the picture on. If it left 1 gauge and drawing adds another, 2 differs from 1 and one
  // frame runs.
  if (!framed || host.gauges().size() != installed_before) host.frame();
  warn(r.panel.empty() ? write_gauge_png(host, pack, r.gauge, r.scale, r.out, r.overlay)
                       : write_panel_png(host, pack, cfg, r.scale, r.out, r.overlay));
  // Status 1 means a scenario expectation failed, although the picture was written.
  return expectations_held ? 0 : 1;
}
