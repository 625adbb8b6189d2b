// panelhost view: the panel in a window (docs/view.md). The host, the panel
// renderer and the mixer are those `run` and `render` use: this file only
// turns window events into the host's clicks and presents what the renderer
// drew.
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>
#include <cinttypes>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "host/cli.h"
#include "host/error.h"
#include "host/flight.h"
#include "host/flightgear_link.h"
#include "host/host.h"
#include "host/module.h"
#include "host/names.h"
#include "host/panel_render.h"
#include "host/render.h"
#include "host/render_step.h"
#include "host/scenario.h"
#include "host/systems.h"
#include "host/tooltip.h"
#include "host/trace.h"
#include "host/view/view.h"
#include "host/view/view_audio.h"
#include "host/view/view_layout.h"
#include "host/view/view_side.h"
#include "platform/native/control.h"

namespace {

constexpr const char* usage_text =
    "usage: panelhost view [--module FILE.gau] [--panel FILE.cfg] [--window NAME] [--scale S]\n"
    "                      [--fit] [--fps N] [--no-side-panel] [--scenario FILE.scn]\n"
    "                      [--trace FILE.jsonl] [--record-audio FILE.wav] [--screenshot FILE.png]\n"
    "                      [--frames N] [--stats] [--flight FILE.csv]\n"
    "                      [--flightgear [HOST:]PORT [--flightgear-aircraft NAME]] [GAUGE...]\n"
    "       panelhost view --locate GAUGE[:RECT] [the layout options]\n"
    "       panelhost view --check\n"
    "The panel in a window: click its switches, turn its knobs, hear its voices and set\n"
    "what the simulator would report in the side panel. Frames run on the real clock.\n"
    "  --panel FILE     a panel.cfg (default: the bundled one, every window composed)\n"
    "  --window NAME    one window of it: Window01, 1 or its title\n"
    "  GAUGE...         these gauges side by side at their own size instead\n"
    "  --scale S        device pixels per design unit at 1:1, 0.1 to 8; default 1\n"
    "  --fit            start fitted to the window (Z switches 1:1 / fit)\n"
    "  --fps N          frames per second, 1 to 240 and at most the display's rate; default 30\n"
    "  --no-side-panel  start with the side panel hidden (F1 shows it)\n"
    "  --scenario FILE  play a scenario's lines in real time (wait MS waits, frame and\n"
    "                   frames N wait for the view's frames; install lines are passed over)\n"
    "  --flight FILE    play a flight file in real time (docs/flight.md), paused and moved\n"
    "                   on in the side panel\n"
    "  --flightgear [HOST:]PORT  take the host variables from FlightGear's output on UDP PORT\n"
    "                   and send the panel's commands to HOST:PORT+1 (docs/flightgear.md)\n"
    "  --flightgear-aircraft NAME  the aircraft FlightGear flies: kvtwin (default) or c172p\n"
    "  --trace FILE     frames, key events, voices, variables and mouse presses as JSON lines\n"
    "  --record-audio FILE  record the mix, as panelhost run does\n"
    "  --screenshot FILE    where F12 writes the window (default panelhost-view-N.png)\n"
    "  --frames N       quit after N frames\n"
    "  --stats          print frame and click-to-present times at the end\n"
    "  --size WxH       the window's size (default: the panel's, or the screen's)\n"
    "  --redraw-all     draw every gauge at every frame (to measure the slowest frame)\n"
    "  --locate G:R     print the window point (x y) of child rectangle R (number or name)\n"
    "                   of gauge G at 1:1 with the panel at the window's top-left, and\n"
    "                   exit; G alone prints the gauge's rectangle (x y w h)\n"
    "  --check          exit 0 when a window can be opened here, else 1 saying why\n"
    "Keys: Space pause, N one frame (paused), Z 1:1 / fit, F1 side panel, F12 screenshot,\n"
    "Esc or Q quit. docs/view.md tells more.\n";

// The last field says whether the option takes a value: --panel is followed by one, --fit stands
// alone.
const std::vector<OptionSpec> view_options = {
    {"--panel", nullptr, true},         {"--window", nullptr, true},
    {"--scale", nullptr, true},         {"--fit", nullptr, false},
    {"--fps", nullptr, true},           {"--no-side-panel", nullptr, false},
    {"--scenario", nullptr, true},      {"--trace", nullptr, true},
    {"--record-audio", nullptr, true},  {"--screenshot", nullptr, true},
    {"--frames", nullptr, true},        {"--stats", nullptr, false},
    {"--locate", nullptr, true},        {"--check", nullptr, false},
    {"--pack", nullptr, true},          {"--size", nullptr, true},
    {"--redraw-all", nullptr, false},   {"--flight", nullptr, true},
    {"--flightgear", nullptr, true},    {"--flightgear-aircraft", nullptr, true},
};

}  // namespace

// Tries three places in order and takes the first that is a regular file: a KALVER folder beside
// the module, share/kalver three levels above the module's folder, and the source tree's share
// folder. For a module in /a/b/c/gauges the second is /a/share/kalver/panel.cfg.
std::string default_panel_cfg(const std::string& module_path) {
  namespace fs = std::filesystem;
  // Made absolute first, because the parent of a bare file name is empty and the walk upwards
  // would have nowhere to go.
  fs::path gauges = fs::absolute(fs::path(module_path)).parent_path();
  std::vector<fs::path> tries = {gauges / "KALVER" / "panel.cfg",
                                 gauges.parent_path().parent_path().parent_path() / "share" /
                                     "kalver" / "panel.cfg",
                                 fs::path(KV_SOURCE_SHARE) / "panel.cfg"};
  for (const fs::path& p : tries)
    if (fs::is_regular_file(p)) return p.string();
  throw HostError("no panel.cfg found (looked in " + tries[0].string() + "); give --panel FILE.cfg");
}

namespace {

// The state a script plays in real time.
struct Player {
  Scenario scenario;
  // Index of the line to play next. It moves on before the line runs, so a line is played once
  // even if it throws.
  size_t next = 0;
  // A time on the host's clock, meaningful while waiting_clock is true.
  uint32_t wait_until_ms = 0;
  bool waiting_clock = false;
  // Frames still to pass before the next line. play_scenario sets it and run_frame counts it down
  // after the host's frame.
  uint64_t wait_frames = 0;
  // Set when a line throws and also when the last line is done, which keeps the closing summary
  // from being repeated at every frame.
  bool stopped = false;
};

// Empty for a line without words, so callers can compare the result without a check of their own.
std::string first_word(const std::string& text) {
  auto w = split_line(text);
  return w.empty() ? std::string() : w[0].text;
}

// Owns the host, the renderer, the window and all that plays into them. The constructor prepares
// host and panel without calling SDL, so locate can answer with no window; loop then opens the
// window and the sound device and runs until the end. Frames, clicks and side panel changes reach
// the host under ViewAudio::Lock.
class View {
 public:
  View(const std::string& module_path, const ParsedArgs& p);
  ~View();
  int loop();
  // --locate GAUGE:RECT: prints "x y" and answers 0.
  int locate(const std::string& where);
  // Static, so that --check can run it without a module being loaded.
  static bool check_display(std::string& why);

 private:
  void open_panel(bool fit);
  void make_renderer(double zoom);
  void run_frame();
  void after_frame();
  void draw();
  void press(int wx, int wy, bool repeat);
  void hover(int wx, int wy);
  void wheel(int wx, int wy, bool up);
  void screenshot();
  void play_scenario();
  void play_flight();
  void flight_controls(float width);
  void link_status();
  void load_state(const std::string& path, bool real_time);
  void message(const std::string& m);
  int area_width() const;

  std::string module_path_;
  ParsedArgs args_;
  // Declared before the link, the renderer, the run and the flight player, which are all built on
  // it. Members are destroyed in reverse order, so the host goes after them; keep it above them.
  std::unique_ptr<Host> host_;
  // --flightgear: the live link, which runs inside every host frame.
  std::unique_ptr<FlightGearLink> link_;
  ResourcePack pack_;
  PanelConfig cfg_;
  // For each gauge installed, in order, how many variables were registered before it. gauge_tokens
  // takes this list to form the groups of the side panel.
  std::vector<size_t> registered_before_;
  std::vector<GaugeTokens> groups_;
  std::unique_ptr<PanelRenderer> panel_;
  // The gauges as placed by the present renderer. make_renderer replaces both together, so clicks
  // are tested against what is drawn.
  std::vector<ViewGauge> gauges_;
  // Where the panel lies in the window and how large it is. Pointer positions have its x and y
  // taken off before a hit test.
  ViewPlace place_;
  int base_w_ = 0, base_h_ = 0;  // the panel at --scale
  double scale_ = 1.0;
  // The zoom panel_ was made with, compared in open_panel to see whether a new renderer is needed.
  double panel_scale_ = 0;
  bool fit_ = false;
  bool side_ = true;
  bool paused_ = false;
  // Set by the N key while paused. It lets one frame through and is then cleared.
  bool step_ = false;
  int fps_ = 30;
  // 0 means no limit.
  uint64_t frames_limit_ = 0;
  // Counts frames the host ran. Rounds drawn while paused do not count towards --frames.
  uint64_t view_frames_ = 0;

  std::unique_ptr<ScenarioRun> run_;
  std::unique_ptr<Trace> trace_;
  std::unique_ptr<Player> player_;
  // --flight: the flight, its player, and its time, which runs with the
  // clock unless paused.
  std::unique_ptr<Flight> flight_;
  std::unique_ptr<FlightPlayer> flight_player_;
  bool flight_paused_ = false;
  // flight_ms_ is the place in the flight, flight_clock_ the host clock when play_flight last ran,
  // with 0 meaning it has not run yet.
  uint32_t flight_ms_ = 0, flight_clock_ = 0;
  std::unique_ptr<ViewAudio> audio_;
  ViewSide side_panel_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // True once both ImGui backends are up; the destructor shuts them down only then.
  bool imgui_ = false;
  // Indexed by SDL's system cursor number and filled when a cursor is first wanted. The destructor
  // frees what was made.
  std::vector<SDL_Cursor*> cursors_ = std::vector<SDL_Cursor*>(SDL_NUM_SYSTEM_CURSORS, nullptr);
  // No cursor has the number -1, so the first hover sets one.
  int cursor_now_ = -1;

  // The pointer: the gauge and rectangle held for repeats, and the hover for
  // the tooltip.
  struct Held {
    // The gauge is kept by name, not by index, and looked up again at each repeat.
    std::string gauge;
    int rect = -1;
    Point point{0, 0};
    // When the next repeat is due, in SDL ticks.
    uint32_t next_ms = 0;
  };
  std::optional<Held> held_;
  std::optional<size_t> hover_gauge_;
  // -1 when the pointer is over no child rectangle.
  int hover_rect_ = -1;
  uint32_t hover_since_ = 0;
  // The last position hover saw. The wheel case uses it as the place the wheel was turned at.
  int mouse_x_ = 0, mouse_y_ = 0;

  std::string screenshot_path_;
  int screenshots_ = 0;
  // Set by F12 and served in draw, once the window's picture is complete.
  bool screenshot_due_ = false;

  // --stats
  bool stats_ = false;
  bool redraw_all_ = false;
  // The texture lost what it held (the renderer's device or targets were
  // reset): the next frame sends the whole panel, not only its damage.
  bool texture_stale_ = false;
  // One sample per round with --stats: the whole round, the drawing and presenting part, and this
  // thread's processor time.
  std::vector<double> frame_ms_, draw_ms_, cpu_ms_;
  std::vector<double> click_to_present_ms_;
  std::optional<uint64_t> click_pending_;  // SDL ticks (ms) of the press, until presented
};

View::View(const std::string& module_path, const ParsedArgs& p)
    : module_path_(module_path), args_(p) {
  scale_ = number_option(p, "--scale", 0.1, 8.0, 1.0);
  fps_ = static_cast<int>(number_option(p, "--fps", 1, 240, 30));
  // The default 0 lies outside the accepted range, so it can only mean that the option was not
  // given.
  frames_limit_ = static_cast<uint64_t>(number_option(p, "--frames", 1, 1e9, 0));
  fit_ = p.flags.count("--fit") != 0;
  side_ = p.flags.count("--no-side-panel") == 0;
  stats_ = p.flags.count("--stats") != 0;
  redraw_all_ = p.flags.count("--redraw-all") != 0;
  screenshot_path_ = p.value("--screenshot");
  pack_ = load_pack(p.has("--pack") ? p.value("--pack") : pack_beside(module_path));

  // One host, as panelhost run makes it: the platform reset, the main
  // window named (the module finds it and opens its sound device), the
  // module loaded and started.
  host_ = std::make_unique<Host>(module_path);
  enable_systems(*host_);
  FlightGearChoice fg;
  if (flightgear_choice(p, fg)) {
    link_ = std::make_unique<FlightGearLink>(fg.at, fg.aircraft);
    link_->attach(*host_);
  }
  // Without a scenario the trace lines name "view" as their file.
  std::string file = p.has("--scenario") ? p.value("--scenario") : std::string("view");
  run_ = std::make_unique<ScenarioRun>(*host_, file);
  if (p.has("--scenario")) {
    player_ = std::make_unique<Player>();
    // A parse error is passed on as HostError with its text unchanged.
    try {
      player_->scenario = parse_scenario_file(file);
    } catch (const ScenarioError& e) {
      throw HostError(e.what());
    }
  }
  PanelConfig full = load_panel_cfg(p.has("--panel") ? p.value("--panel") : default_panel_cfg(module_path));
  // The gauges in the order they are placed, each one's registrations noted.
  auto install = [&](const std::string& name) {
    // Passes over a gauge that is already installed or that the module does not have. A panel.cfg
    // may therefore name gauges of other modules, while a name given on the command line is
    // checked before it gets here and ends in an error.
    if (host_->installed(name) != nullptr || host_->module().find_gauge(name) == nullptr) return;
    // Has to be read before install, which can add registrations of its own.
    registered_before_.push_back(host_->registered().size());
    host_->install(name);
  };
  if (!p.positional.empty()) {
    for (const std::string& g : p.positional) {
      if (host_->module().find_gauge(g) == nullptr) throw HostError("unknown gauge \"" + g + "\"");
      install(g);
    }
  } else {
    // This first call serves to learn which gauges to install. The layout that is kept comes from
    // the second call below, made once they are installed.
    PanelConfig shown = view_panel(*host_, pack_, full, p.value("--window"), {});
    for (const PanelWindow& w : shown.windows)
      for (const PanelGaugeEntry& g : w.gauges) install(g.name);
  }
  cfg_ = view_panel(*host_, pack_, full, p.value("--window"), p.positional);
  // Needs the finished list of counts, so it follows the last install.
  groups_ = gauge_tokens(*host_, registered_before_);
  if (p.has("--flight")) {
    flight_ = std::make_unique<Flight>(load_flight(p.value("--flight")));
    check_flight(*flight_, host_->module());
    flight_player_ = std::make_unique<FlightPlayer>(*host_, *flight_);
    // Starts at the flight's first time, which need not be 0.
    flight_ms_ = flight_->first_ms;
  }
  if (player_) {
    // The scenario's lines are checked against the panel's gauges, installed.
    ScenarioCheck check(host_->module());
    for (const InstalledGauge& g : host_->gauges()) check.install(g.header->name);
    for (const ScenarioLine& l : player_->scenario.lines) {
      // Install lines are not checked because play_scenario passes over them. The panel's gauges
      // were entered in the check just above instead.
      if (!l.step.check || first_word(l.text) == "install") continue;
      try {
        l.step.check(check);
      } catch (const ScenarioError& e) {
        throw HostError(player_->scenario.file + ":" + std::to_string(l.line) + ": " + e.what());
      }
    }
  }
  if (p.has("--trace")) {
    trace_ = std::make_unique<Trace>(p.value("--trace"));
    trace_->start_file();
    // Writes what the host logged while it started and installed the gauges, ahead of the first
    // frame's line.
    trace_->events(*run_);
  }
  // The hook tests trace_ each time it is called, so it can be set whether or not there is a
  // trace. run_frame calls it after the host's frame.
  run_->on_frame = [this] {
    if (trace_) trace_->frame(*run_);
  };
  run_->on_var = [this](uint32_t token, double value) {
    if (trace_) trace_->var(*run_, token, value);
  };
  // Built just to measure the panel at --scale and dropped again. open_panel works out the fit
  // from these base sizes.
  PanelRenderer base(*host_, pack_, cfg_, scale_);
  base_w_ = base.layout().width;
  base_h_ = base.layout().height;
}

View::~View() {
  // ImGui's backends use the window and the renderer, so they go first. After --locate, or when
  // loop threw early, they were never started.
  if (imgui_) {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  // Ends the sound before SDL_Quit below takes its audio away.
  audio_.reset();
  for (SDL_Cursor* c : cursors_)
    if (c) SDL_FreeCursor(c);
  // In reverse order of creation: the texture belongs to the renderer and the renderer to the
  // window.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool View::check_display(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  // A window that nobody sees is no display.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // These drivers open windows without complaint but put nothing on a screen, so they are told
  // apart by name.
  bool shown = driver != "dummy" && driver != "offscreen" && driver != "evdev";
  if (!shown) why = "SDL's " + driver + " video driver shows nothing";
  // A hidden window of one pixel is really created, since a driver can start and still fail to
  // give a window.
  SDL_Window* w = shown ? SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN) : nullptr;
  if (shown && w == nullptr) why = SDL_GetError();
  if (w != nullptr) SDL_DestroyWindow(w);
  // Gives back the subsystem taken above. loop initializes it again for itself.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The window is destroyed by now; the pointer just tells whether it could be made.
  return w != nullptr;
}

// Output pixels left for the panel beside the side panel. At least 1, so that a window narrower
// than the side panel does not give the fit a width of zero or less.
int View::area_width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return side_ ? std::max(1, w - ViewSide::width_px) : w;
}

// Places the panel anew after the window is resized, the fit is switched or the side panel is
// shown or hidden. If the zoom stays the same, the renderer and the texture are kept and only the
// place changes.
void View::open_panel(bool fit) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  place_ = place_panel(base_w_, base_h_, area_width(), h, fit, 1.0);
  // The fit's zoom is relative to the base size, which already includes --scale: with a scale of 2
  // and a fit of 0.5 the renderer draws at 1.0.
  double zoom = fit ? scale_ * place_.zoom : scale_;
  // A new renderer only when the zoom changed.
  if (!panel_ || std::abs(zoom - panel_scale_) > 1e-9) {
    make_renderer(zoom);
    if (texture_) SDL_DestroyTexture(texture_);
    // 32 bits a pixel, laid out like the renderer's image, so draw can hand over its rows without
    // converting them.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 panel_->layout().width, panel_->layout().height);
    if (texture_ == nullptr)
      throw HostError(std::string("cannot make the panel's texture: ") + SDL_GetError());
    // A new texture holds nothing, and sending just the damage would leave the rest undefined.
    texture_stale_ = true;
  }
  // The renderer's own size replaces the computed one, so the texture is copied to the window
  // pixel for pixel.
  place_.w = panel_->layout().width;
  place_.h = panel_->layout().height;
  // Centred again with the final size: a panel 801 wide in an area of 1001 starts at x = 100.
  if (fit) {
    place_.x = (area_width() - place_.w) / 2;
    place_.y = (h - place_.h) / 2;
  }
}

void View::make_renderer(double zoom) {
  panel_ = std::make_unique<PanelRenderer>(*host_, pack_, cfg_, zoom);
  panel_scale_ = zoom;
  // Built from the new renderer at the same zoom, so the hit rectangles match the picture.
  gauges_ = view_gauges(*host_, *panel_, zoom);
}

int View::locate(const std::string& where) {
  size_t colon = where.find(':');
  // Without a colon this is the whole text, as the position is then npos.
  std::string gauge = where.substr(0, colon);
  InstalledGauge* ig = host_->installed(gauge);
  if (ig == nullptr) throw HostError("gauge \"" + gauge + "\" is not on the view's panel");
  if (colon == std::string::npos) {
    // The gauge alone: its rectangle, as the renderer clips it.
    make_renderer(scale_);
    for (const ViewGauge& g : gauges_)
      if (g.name == gauge) {
        // The size printed is the difference of the rounded edges, not the rounded size. With x =
        // 10.4 and w = 20.3 the edges round to 10 and 31, giving 21, where rounding w alone would
        // give 20.
        std::printf("%ld %ld %ld %ld\n", std::lround(g.x), std::lround(g.y), std::lround(g.x + g.w) - std::lround(g.x),
                    std::lround(g.y + g.h) - std::lround(g.y));
        return 0;
      }
    throw HostError("gauge \"" + gauge + "\" is not drawn on the view's panel");
  }
  std::string rect = where.substr(colon + 1);
  std::optional<size_t> index;
  // A number is taken as an index first; anything that does not parse as one is looked up as a
  // rectangle's name.
  if (std::optional<uint64_t> n = parse_unsigned(rect)) index = static_cast<size_t>(*n);
  else index = ModuleNames(host_->module()).rect_index(ig->header, rect);
  // Covers both an unknown name and a number past the last child rectangle.
  if (!index || *index >= child_rects(ig->header).size())
    throw HostError(gauge + " has no child rectangle \"" + rect + "\"");
  make_renderer(scale_);
  ViewPlace at;  // 1:1, the panel at the window's top-left
  auto point = locate_rect(*host_, gauges_, at, gauge, static_cast<int>(*index));
  if (!point) throw HostError("gauge \"" + gauge + "\" is not drawn on the view's panel");
  std::printf("%d %d\n", point->first, point->second);
  return 0;
}

// Shows the text in the side panel's list and on stderr, so it can be read when the side panel is
// hidden.
void View::message(const std::string& m) {
  side_panel_.messages().add(m);
  std::fprintf(stderr, "panelhost view: %s\n", m.c_str());
}

// Runs after each host frame. The side panel and the trace read the new events first, then the
// logs are shortened, and last both readers are told to move their places.
void View::after_frame() {
  side_panel_.collect(*host_);
  if (trace_) trace_->events(*run_);
  // The log keeps only what a scenario's lines left can still ask for.
  size_t askable = player_ ? player_->scenario.lines.size() - player_->next + 8 : 0;
  // Must follow the two readers above, as an entry dropped here cannot be read any more. With 10
  // lines and the next one at index 4 the count passed is 14; without a scenario it is 0.
  run_->settle_voices(askable);
  run_->settle_keys(askable);
  if (trace_) {
    trace_->sounds_forgotten(*run_);
    trace_->keys_forgotten(*run_);
  }
  side_panel_.sounds_forgotten(*host_);
  side_panel_.keys_forgotten(*host_);
}

void View::run_frame() {
  // Held for the whole frame, so that the sound side does not run in the middle of the host's
  // changes.
  ViewAudio::Lock lock(*audio_);
  // With no live device nothing else asks for the mix, so it is advanced here.
  if (!audio_->live()) audio_->mix_now();
  // Scenario and flight come before the host's frame, so what they set is already seen by this
  // frame.
  play_scenario();
  play_flight();
  host_->frame();
  if (run_->on_frame) run_->on_frame();
  after_frame();
  ++view_frames_;
  // Counted after the frame. A frame line sets 1, this frame brings it to 0, and the next line
  // plays before the following frame.
  if (player_ && player_->wait_frames > 0) --player_->wait_frames;
}

void View::play_flight() {
  if (!flight_player_) return;
  const uint32_t now = host_->clock_ms();
  // The first call just notes the clock, since there is no earlier reading to measure from. The
  // unsigned difference stays right when the 32-bit clock wraps.
  if (flight_clock_ != 0 && !flight_paused_) flight_ms_ += now - flight_clock_;
  // Noted while the flight is paused too; otherwise the paused time would be added in one jump on
  // resuming.
  flight_clock_ = now;
  // The flight stays at its last moment once it gets there.
  flight_ms_ = std::min(flight_ms_, flight_->last_ms);
  flight_player_->apply(flight_ms_);
}

// The link's state: "no data" after a second without a packet written.
void View::link_status() {
  const FlightGearStats& s = link_->stats();
  const FlightGearEndpoint& at = link_->endpoint();
  // Commands go to the port after the one data arrives on, so --flightgear 5500 shows 5501 here.
  ImGui::Text("%s, UDP %u from %s, commands to %u", flightgear_aircraft_name(link_->aircraft()),
              static_cast<unsigned>(at.port), at.host.c_str(), static_cast<unsigned>(at.port) + 1);
  if (!link_->has_data(host_->clock_ms()))
    ImGui::TextColored(ImVec4(1.0f, 0.6f, 0.2f, 1.0f), "no data");
  else
    ImGui::Text("FlightGear at %.1f s, %s", s.elapsed_sec,
                link_->commanding() ? "commands go out" : "its start-up: commands wait");
  ImGui::Text("packets written %llu, before its start %llu", static_cast<unsigned long long>(s.applied),
              static_cast<unsigned long long>(s.before_fdm));
  ImGui::Text("dropped: bad %llu, other address %llu", static_cast<unsigned long long>(s.bad),
              static_cast<unsigned long long>(s.foreign));
  ImGui::Text("commands sent %llu, refused %llu", static_cast<unsigned long long>(s.sent),
              static_cast<unsigned long long>(s.send_errors));
  if (!s.last_bad.empty()) ImGui::TextWrapped("last bad: %s", s.last_bad.c_str());
}

// Pause, and moves on: the flight goes forward only, as its clicks toggle
// switches from where they stand.
void View::flight_controls(float width) {
  const uint32_t end = flight_->last_ms;
  ImGui::Text("%s  %u:%02u / %u:%02u", flight_paused_ ? "paused" : "playing", flight_ms_ / 60000,
              flight_ms_ / 1000 % 60, end / 60000, end / 1000 % 60);
  if (ImGui::Button(flight_paused_ ? "Play" : "Pause")) flight_paused_ = !flight_paused_;
  // Skips ahead on the flight's own time, held at its end. The next play_flight applies the new
  // time.
  for (uint32_t step : {10000u, 60000u}) {
    ImGui::SameLine();
    if (ImGui::Button(step == 10000u ? "+10 s" : "+1 min"))
      flight_ms_ = std::min(end, flight_ms_ + step);
  }
  int at = static_cast<int>(flight_ms_ / 1000);
  ImGui::SetNextItemWidth(width - 40);
  if (ImGui::SliderInt("##flight", &at, 0, static_cast<int>(end / 1000), "%d s")) {
    // The slider works in whole seconds. At 12500 ms, position 12 means 12000, which lies behind
    // and is refused, while 13 moves the flight to 13000.
    if (static_cast<uint32_t>(at) * 1000u >= flight_ms_)
      flight_ms_ = std::min(end, static_cast<uint32_t>(at) * 1000u);
    else
      side_panel_.messages().add_repeating("flight", "a flight moves forward only: its clicks toggle switches");
  }
}

// Plays lines until one has to wait, then returns and goes on from there at a later frame. Several
// lines can therefore run within one frame. run_frame calls it with the audio lock held.
void View::play_scenario() {
  if (!player_ || player_->stopped) return;
  Player& pl = *player_;
  while (pl.next < pl.scenario.lines.size()) {
    if (pl.wait_frames > 0) return;
    if (pl.waiting_clock) {
      // The difference is read as signed, so the test holds across the wrap of the 32-bit clock:
      // with the end at 4294967290 and the clock at 5 it is 11, and the wait is over.
      if (static_cast<int32_t>(host_->clock_ms() - pl.wait_until_ms) < 0) return;
      pl.waiting_clock = false;
    }
    const ScenarioLine& l = pl.scenario.lines[pl.next++];
    auto words = split_line(l.text);
    std::string w = words.empty() ? "" : words[0].text;
    if (w == "install") continue;  // the panel's gauges are installed
    if (w == "flightgear") continue;  // the view's link runs at every frame
    if (w == "wait") {
      std::optional<uint64_t> ms = words.size() > 1 ? parse_unsigned(words[1].text) : std::nullopt;
      // A missing or unreadable number counts as 0, and the wait ends at the next check.
      pl.wait_until_ms = host_->clock_ms() + static_cast<uint32_t>(ms.value_or(0));
      pl.waiting_clock = true;
      continue;
    }
    if (w == "frame" || w == "frames") {
      std::optional<uint64_t> n = w == "frame" ? std::optional<uint64_t>(1)
                                               : (words.size() > 1 ? parse_unsigned(words[1].text)
                                                                   : std::nullopt);
      // For "frames 3" this frame and the two after it run before the next line is played.
      pl.wait_frames = n.value_or(1);
      return;
    }
    // Taken before the line runs. Comparing them afterwards shows whether the line was an
    // expectation and how it came out.
    int failed = run_->failed(), passed = run_->passed();
    run_->at(l.line, l.text);
    try {
      l.step.run(*run_);
    } catch (const std::exception& e) {
      message(pl.scenario.file + ":" + std::to_string(l.line) + ": " + l.text + ": " + e.what() +
              " (the rest of the scenario is not played)");
      // The lines left may depend on the one that threw, so none of them is played.
      pl.stopped = true;
      return;
    }
    if (run_->failed() != failed)
      message(pl.scenario.file + ":" + std::to_string(l.line) + ": failed: " + l.text);
    else if (run_->passed() != passed)
      side_panel_.messages().add(pl.scenario.file + ":" + std::to_string(l.line) + ": passed");
  }
  if (!pl.stopped) {
    pl.stopped = true;
    // A long file name is cut to fit, as snprintf stops at the buffer's size.
    char b[160];
    std::snprintf(b, sizeof b, "%s played: %d passed, %d failed", pl.scenario.file.c_str(),
                  run_->passed(), run_->failed());
    message(b);
  }
}

void View::load_state(const std::string& path, bool) {
  Scenario s;
  try {
    // Parsed before the lock is taken and before anything is set, so a file with a syntax error
    // changes nothing.
    s = parse_scenario_file(path);
  } catch (const ScenarioError& e) {
    message(e.what());
    return;
  }
  // When called from the side panel, draw already holds this lock on the same thread, so the lock
  // has to be one that can be taken again. The same goes for set_var.
  ViewAudio::Lock lock(*audio_);
  // A run of its own, so the line position and the pass and fail counts of a playing scenario are
  // left alone. It borrows on_var, and the variables loaded still reach the trace.
  ScenarioRun load(*host_, path);
  load.on_var = run_->on_var;
  for (const ScenarioLine& l : s.lines) {
    std::string w = first_word(l.text);
    if (w != "var" && w != "clock") continue;  // a state is its var and clock lines
    load.at(l.line, l.text);
    try {
      l.step.run(load);
    } catch (const std::exception& e) {
      message(path + ":" + std::to_string(l.line) + ": " + e.what());
      // Lines before the failing one stay in effect.
      return;
    }
  }
  message("loaded " + path);
}

void View::press(int wx, int wy, bool) {
  std::optional<ViewHit> hit = hit_test(*host_, gauges_, wx - place_.x, wy - place_.y);
  // A negative index means the pointer is on a gauge but on none of its child rectangles.
  if (!hit || hit->rect < 0) return;
  const ViewGauge& g = gauges_[hit->gauge];
  const MouseRect& r = *hit->record;
  {
    ViewAudio::Lock lock(*audio_);
    run_->at(0, "");
    // Written before the click is handed over, so key events and sounds it causes stand after it
    // in the trace.
    if (trace_) trace_->mouse(*run_, g.name, hit->rect, hit->point.x, hit->point.y, r.mouse_flags, r.key_event);
    host_->click(g.name, hit->rect, hit->point.x, hit->point.y);
  }
  // The first repeat waits for the longer start delay; loop then adds the repeat period.
  if (repeats_while_held(r)) held_ = Held{g.name, hit->rect, hit->point, SDL_GetTicks() + repeat_delay_ms};
}

void View::hover(int wx, int wy) {
  mouse_x_ = wx;
  mouse_y_ = wy;
  std::optional<ViewHit> hit = hit_test(*host_, gauges_, wx - place_.x, wy - place_.y);
  std::optional<size_t> gauge = hit ? std::optional<size_t>(hit->gauge) : std::nullopt;
  int rect = hit ? hit->rect : -1;
  // The tooltip's delay restarts only when the pointer reaches another gauge or rectangle, not
  // with every movement inside one.
  if (gauge != hover_gauge_ || rect != hover_rect_) hover_since_ = SDL_GetTicks();
  hover_gauge_ = gauge;
  hover_rect_ = rect;
  if (held_ && (!hit || gauges_[hit->gauge].name != held_->gauge || hit->rect != held_->rect))
    held_.reset();  // the pointer left the rectangle held
  int want = system_cursor_for(hit && hit->record ? hit->record->cursor : 0);
  // Motion events come in numbers, so SDL is called just when the cursor really changes.
  if (want != cursor_now_) {
    if (cursors_[want] == nullptr)
      cursors_[want] = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(want));
    if (cursors_[want]) SDL_SetCursor(cursors_[want]);
    cursor_now_ = want;
  }
}

void View::wheel(int wx, int wy, bool up) {
  std::optional<ViewHit> hit = hit_test(*host_, gauges_, wx - place_.x, wy - place_.y);
  if (!hit || hit->rect < 0) return;
  const ViewGauge& g = gauges_[hit->gauge];
  auto rects = child_rects(host_->installed(g.name)->header);
  // Finds the rectangle that steps in the wheel's direction, starting from the one under the
  // pointer. Negative means the wheel does nothing here.
  int r = wheel_step_rect(rects, hit->rect, up);
  if (r < 0) return;
  const MouseRect& m = *rects[r];
  // The middle of the chosen rectangle's own box, since the pointer may lie over a different one.
  Point pt{m.w / 2, m.h / 2};
  ViewAudio::Lock lock(*audio_);
  run_->at(0, "");
  if (trace_) trace_->mouse(*run_, g.name, r, pt.x, pt.y, m.mouse_flags, m.key_event);
  host_->click(g.name, r, pt.x, pt.y);
}

void View::screenshot() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Surface s = new_image(CAIRO_FORMAT_RGB24, w, h, "the screenshot");
  // Cairo wants its pending drawing finished before others write to the pixels, and the call to
  // mark_dirty below tells it that they changed.
  cairo_surface_flush(s.get());
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888,
                           cairo_image_surface_get_data(s.get()),
                           cairo_image_surface_get_stride(s.get())) != 0) {
    message(std::string("screenshot: ") + SDL_GetError());
    return;
  }
  cairo_surface_mark_dirty(s.get());
  std::string path = screenshot_path_;
  // Numbered names are used when --screenshot gave none. With a path given, a second picture
  // replaces the first.
  if (path.empty()) path = "panelhost-view-" + std::to_string(++screenshots_) + ".png";
  try {
    write_png(s.get(), path);
    message("screenshot " + path);
  } catch (const HostError& e) {
    message(e.what());
  }
}

// Draws one picture of the window: panel, side panel and tooltip, in that order so that the later
// ones lie on top. The host is not moved on here, so it also serves while the view is paused.
void View::draw() {
  uint64_t t0 = SDL_GetPerformanceCounter();
  panel_->draw(redraw_all_);
  cairo_surface_t* img = panel_->image();
  // Only the rectangles the panel drew again go to the texture.
  const int stride = cairo_image_surface_get_stride(img);
  if (texture_stale_) {
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(img), stride);
    texture_stale_ = false;
  } else {
    for (const DeviceRect& r : panel_->damage()) {
      // The pixel pointer is moved to the rectangle's first pixel at 4 bytes each: for x0 = 10, y0
      // = 2 and a stride of 4000 it is 8040 bytes in.
      SDL_Rect part{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
      SDL_UpdateTexture(texture_, &part,
                        cairo_image_surface_get_data(img) + size_t(r.y0) * stride + size_t(r.x0) * 4,
                        stride);
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect dst{place_.x, place_.y, place_.w, place_.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);

  // Both backends start their frame before ImGui itself, which takes window size and input from
  // them.
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  {
    // The side panel and the tooltip read the host and may change it, so the lock covers both.
    ViewAudio::Lock lock(*audio_);
    if (side_) {
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(renderer_, &w, &h);
      ViewSideActions act;
      // Sets the variable first, then reports it through on_var for the trace.
      act.set_var = [this](uint32_t token, double value) {
        ViewAudio::Lock inner(*audio_);
        host_->variables().set(token, value);
        run_->at(0, "");
        if (run_->on_var) run_->on_var(token, value);
      };
      act.save = [this](const std::string& path) {
        std::ofstream out(path, std::ios::trunc);
        out << state_lines(*host_);
        message(out ? "saved " + path : "cannot write " + path);
      };
      act.load = [this](const std::string& path) { load_state(path, false); };
      // The flight and link sections are offered to the side panel only when there is a flight or
      // a link to show.
      if (flight_) act.flight = [this](float width) { flight_controls(width); };
      if (link_) act.link = [this](float) { link_status(); };
      side_panel_.draw(*host_, groups_, act, static_cast<float>(w - ViewSide::width_px),
                       static_cast<float>(ViewSide::width_px), static_cast<float>(h));
    }
    // The tooltip: after a short delay over a gauge with a tooltip or a
    // rectangle with a help id.
    if (hover_gauge_ && SDL_GetTicks() - hover_since_ >= 700 && !ImGui::GetIO().WantCaptureMouse) {
      InstalledGauge* ig = host_->installed(gauges_[*hover_gauge_].name);
      // Refreshes the tooltip's own slot from the store, so the text has the present value even
      // while paused.
      std::optional<std::string> text = ig ? gauge_tooltip(ig->header, host_->variables()) : std::nullopt;
      uint32_t help = 0;
      // The help id is taken from the first record, and only if that is a parent rectangle.
      if (ig && ig->header->mouse_rects && ig->header->mouse_rects[0].kind == parent)
        help = ig->header->mouse_rects[0].help_id;
      if (text || help != 0) {
        ImGui::BeginTooltip();
        if (text) ImGui::TextUnformatted(text->c_str());
        if (help != 0) ImGui::Text("help id %" PRIu32, help);
        ImGui::EndTooltip();
      }
    }
  }
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  // Has to come before the present: afterwards SDL no longer promises what the back buffer holds.
  if (screenshot_due_) {
    screenshot_due_ = false;
    screenshot();
  }
  SDL_RenderPresent(renderer_);
  if (stats_) {
    draw_ms_.push_back(double(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                       double(SDL_GetPerformanceFrequency()));
    if (click_pending_) {
      // Measured from the press's own timestamp to after the present, so time spent waiting in the
      // event queue is included.
      click_to_present_ms_.push_back(double(SDL_GetTicks64() - *click_pending_));
      click_pending_.reset();
    }
  }
}

int View::loop() {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL's software renderer writes the window's pixels straight to the X
  // server (XShm), not through a GL texture of its own, which on a machine
  // without a GPU costs more than the whole frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string why;
  // A driver that shows nothing only when asked for by name (SDL_VIDEODRIVER).
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && !check_display(why))
    throw HostError("cannot open a window here (" + why +
                    "): is DISPLAY set to a running X server? panelhost render draws pictures without one");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw HostError(std::string("cannot open a window (") + SDL_GetError() +
                    "): is DISPLAY set to a running X server?");
  // Started before the sound device opens, so that the recording has the mix from its beginning.
  if (args_.has("--record-audio") && !native_record_start(args_.value("--record-audio")))
    throw HostError(args_.value("--record-audio") + ": cannot record the mix to this file: " +
                    native_record_error());
  // The clock: real time from here on, from the reading the host started at;
  // then the device, whose callback reads it.
  native_clock_use_realtime(true);
  audio_ = std::make_unique<ViewAudio>();
  if (!audio_->live()) message(audio_->error() + ": the panel is silent");

  // These numbers remain if SDL cannot tell the screen's usable size.
  SDL_Rect bounds{0, 0, 1920, 1080};
  SDL_GetDisplayUsableBounds(0, &bounds);
  int want_w = base_w_ + (side_ ? ViewSide::width_px : 0), want_h = base_h_;
  if (args_.has("--size")) {
    // The second character catches text after the height: "800x600" fills three fields, "800x600a"
    // fills four and is refused.
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(args_.value("--size").c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' ||
        w < 64 || h < 64 || w > 16384 || h > 16384)
      throw HostError("--size expects WIDTHxHEIGHT, 64 to 16384 each, got \"" + args_.value("--size") + "\"");
    want_w = w;
    want_h = h;
  } else if (want_w > bounds.w || want_h > bounds.h) {
    // A panel larger than the screen is shown fitted, even without --fit.
    fit_ = true;
    want_w = std::min(want_w, bounds.w);
    want_h = std::min(want_h, bounds.h);
  }
  std::string title = std::string(host_window_title) + " - KALVER panel";
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, want_w,
                             want_h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) throw HostError(std::string("cannot open a window: ") + SDL_GetError());
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // If SDL's own choice fails, its software renderer is tried by name before giving up.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) throw HostError(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  if (args_.flags.count("--stats"))
    std::fprintf(stderr, "panelhost view: drawing with SDL's %s renderer, audio %s\n", info.name,
                 audio_->live() ? audio_->driver().c_str() : "none");
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Otherwise ImGui would write an imgui.ini file into the working directory.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForSDLRenderer(window_);
  ImGui_ImplSDLRenderer_Init(renderer_);
  imgui_ = true;
  // Needs the renderer, whose output size it asks for, and must come before the first frame is
  // drawn.
  open_panel(fit_);
  // The first frame, with the sound device open and the clock running: what
  // it plays is heard as it starts.
  run_frame();

  // No more frames than the display shows.
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
      mode.refresh_rate > 0 && fps_ > mode.refresh_rate) {
    message("--fps " + std::to_string(fps_) + " is past the display's " +
            std::to_string(mode.refresh_rate) + " Hz: " + std::to_string(mode.refresh_rate) +
            " frames a second");
    fps_ = mode.refresh_rate;
  }
  const double period_ms = 1000.0 / fps_;
  double next = double(SDL_GetTicks64());
  bool quit = false;
  while (!quit) {
    SDL_Event e;
    // Sleeps at most until the next frame is due. A frame that is overdue gives 0, which just
    // polls.
    int timeout = std::max(0, static_cast<int>(next - double(SDL_GetTicks64())));
    bool got = SDL_WaitEventTimeout(&e, timeout) != 0;
    while (got) {
      // ImGui sees the event first, as the two flags below say whether it wants mouse or keyboard.
      ImGui_ImplSDL2_ProcessEvent(&e);
      // With the side panel hidden there is nothing of ImGui's to click, so all input goes to the
      // panel.
      bool ui_mouse = side_ && ImGui::GetIO().WantCaptureMouse;
      bool ui_keys = side_ && ImGui::GetIO().WantCaptureKeyboard;
      switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) open_panel(fit_);
          break;
        case SDL_RENDER_DEVICE_RESET:  // every texture is gone: make ours again
          if (texture_) SDL_DestroyTexture(texture_);
          texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       panel_->layout().width, panel_->layout().height);
          if (texture_ == nullptr)
            throw HostError(std::string("cannot make the panel's texture again: ") + SDL_GetError());
          texture_stale_ = true;
          break;
        case SDL_RENDER_TARGETS_RESET: texture_stale_ = true; break;
        case SDL_KEYDOWN:
          // A key held down sends repeats, which would flip pause, fit or side panel over and
          // over.
          if (ui_keys || e.key.repeat) break;
          switch (e.key.keysym.sym) {
            case SDLK_ESCAPE:
            case SDLK_q: quit = true; break;
            case SDLK_SPACE: paused_ = !paused_; message(paused_ ? "paused" : "running"); break;
            case SDLK_n: if (paused_) step_ = true; break;
            case SDLK_z: fit_ = !fit_; open_panel(fit_); break;
            case SDLK_F1: side_ = !side_; open_panel(fit_); break;
            case SDLK_F12: screenshot_due_ = true; break;  // of the presses before it
            default: break;
          }
          break;
        case SDL_MOUSEMOTION: hover(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
          if (ui_mouse || e.button.button != SDL_BUTTON_LEFT) break;
          // Brings hover and cursor up to the point pressed and drops a hold on another rectangle
          // before a new one starts.
          hover(e.button.x, e.button.y);
          // If several presses fall before one present, the first is timed, which is the longest
          // wait.
          if (stats_ && !click_pending_) click_pending_ = e.button.timestamp;
          press(e.button.x, e.button.y, false);
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT) held_.reset();
          break;
        case SDL_MOUSEWHEEL:
          if (ui_mouse || e.wheel.y == 0) break;
          // Some systems report the wheel reversed; the sign is turned back so that up means the
          // same everywhere.
          wheel(mouse_x_, mouse_y_, (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) > 0);
          break;
        default: break;
      }
      // A screenshot shows the presses before its key and none after: the
      // events after it wait for the next round.
      got = !screenshot_due_ && SDL_PollEvent(&e) != 0;
    }
    // With a screenshot still due, one more round runs to draw and save it, and then the outer
    // loop ends.
    if (quit && !screenshot_due_) break;
    // A held stepping rectangle repeats.
    if (held_ && static_cast<int32_t>(SDL_GetTicks() - held_->next_ms) >= 0) {
      ViewAudio::Lock lock(*audio_);
      InstalledGauge* ig = host_->installed(held_->gauge);
      const MouseRect& r = *child_rects(ig->header)[held_->rect];
      run_->at(0, "");
      if (trace_) trace_->mouse(*run_, held_->gauge, held_->rect, held_->point.x, held_->point.y, r.mouse_flags, r.key_event);
      host_->click(held_->gauge, held_->rect, held_->point.x, held_->point.y);
      // Counted from the time due, not from now, so a late round does not slow the repeats down.
      // One repeat at most is sent in a round.
      held_->next_ms += repeat_period_ms;
    }
    double now = double(SDL_GetTicks64());
    // Woken by an event before the frame was due: go back to waiting. A screenshot does not wait
    // for the frame time.
    if (now < next && !screenshot_due_) continue;
    next += period_ms;
    // At 30 frames a second the limit is about 133 ms behind. Past it the schedule starts again
    // from now, where catching up would run a burst of frames.
    if (now - next > 4 * period_ms) next = now + period_ms;  // behind: the frames lost are lost
    uint64_t t0 = SDL_GetPerformanceCounter();
    timespec c0{};
    // Processor time of this thread alone, so waiting and the work of other threads are left out.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    if (!paused_ || step_) {
      run_frame();
      step_ = false;
    } else {
      // While paused the host stands still but the sound goes on, so a mix without a live device
      // must still be advanced.
      ViewAudio::Lock lock(*audio_);
      if (!audio_->live()) audio_->mix_now();
    }
    draw();
    if (stats_) {
      frame_ms_.push_back(double(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                          double(SDL_GetPerformanceFrequency()));
      timespec c1{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
      cpu_ms_.push_back(double(c1.tv_sec - c0.tv_sec) * 1000.0 + double(c1.tv_nsec - c0.tv_nsec) / 1e6);
    }
    if (frames_limit_ != 0 && view_frames_ >= frames_limit_) quit = true;
  }
  int status = 0;
  {
    ViewAudio::Lock lock(*audio_);
    // Stopped under the lock, with no mixing in progress, and before the view is torn down. A
    // failure gives exit status 2 but the statistics are still printed.
    if (args_.has("--record-audio") && !native_record_stop()) {
      std::fprintf(stderr, "panelhost view: %s: %s\n", args_.value("--record-audio").c_str(),
                   native_record_error().c_str());
      status = 2;
    }
  }
  // Throws if the last lines cannot be written, so a cut trace does not end as a success.
  if (trace_) trace_->flush();
  if (stats_) {
    // Works on a copy, as sorting would disturb the samples. For an even count it takes the upper
    // of the two middle values: of 1, 2, 3 and 4 it gives 3.
    auto median = [](std::vector<double> v) {
      if (v.empty()) return 0.0;
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    std::printf("frames %" PRIu64 ", frame median %.2f ms (the view's own processor time %.2f ms), "
                "drawing and presenting median %.2f ms",
                view_frames_, median(frame_ms_), median(cpu_ms_), median(draw_ms_));
    if (!click_to_present_ms_.empty())
      std::printf(", click to present median %.1f ms over %zu", median(click_to_present_ms_),
                  click_to_present_ms_.size());
    std::printf("\n");
  }
  // Failed expectations give 1, unless a failed recording has already set 2.
  if (player_ && run_->failed() > 0 && status == 0) status = 1;
  return status;
}

}  // namespace

int cmd_view(Args args) {
  if (printed_help(args, usage_text)) return 0;
  std::string module_path = take_module_option(args);
  ParsedArgs p = parse_options(args, view_options, "view");
  // Answered before a View is made, so the check needs no module or panel file that can be read.
  if (p.flags.count("--check")) {
    std::string why;
    if (View::check_display(why)) return 0;
    std::fprintf(stderr, "panelhost view: no window can be opened here (%s)\n", why.c_str());
    return 1;
  }
  View view(module_path, p);
  // Returns before loop, so no window is opened.
  if (p.has("--locate")) return view.locate(p.value("--locate"));
  return view.loop();
}
