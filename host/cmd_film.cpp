// panelhost film: a flight file played on the panel, drawn frame by frame on
// the host clock with the module's sound mix in step, encoded by ffmpeg.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "host/cli.h"
#include "host/cli_suggest.h"
#include "host/error.h"
#include "host/film_encoder.h"
#include "host/flight.h"
#include "host/host.h"
#include "host/panel_render.h"
#include "host/render_setup.h"
#include "host/render_step.h"
#include "host/scenario.h"
#include "host/systems.h"
#include "platform/native/control.h"

namespace {

// Turns a recorded flight into a film by playing it on a panel frame by frame. The options become
// a list of parts, and play() drives a FlightPlayer through them, calling back after each frame.
// For an MP4 the flight is played twice, each time on its own host set up by set_up(): the first
// run collects the sound mix, the second draws the pictures. The encoder receives the whole sound
// before the first picture. Both runs must use the same parts, frame rate and setup, or sound and
// picture drift apart.
constexpr const char* usage_text =
    "usage: panelhost film [--panel FILE.cfg] --flight FILE.csv -o FILE.mp4|FILE.gif\n"
    "                      [--fps N] [--scale S] [--from MS --to MS] [--cut A-B,C-D...]\n"
    "                      [--systems on|off] [--module FILE.gau] [--pack FILE]\n"
    "                      [--lossless] [--stats]\n"
    "Plays a flight file (docs/host-systems.md) on a panel and films it: every frame is\n"
    "drawn on the host clock and the module's sound mix is taken in step, encoded by\n"
    "Debian's ffmpeg as an MP4 file (H.264 video, AAC sound) or a silent GIF.\n"
    "  --flight FILE.csv  the flight to play\n"
    "  -o FILE            the film: FILE.mp4, or FILE.gif (no sound)\n"
    "  --panel FILE.cfg   the panel (default: gauges/KALVER/panel.cfg of the simulator\n"
    "                     folder that holds the module)\n"
    "  --fps N            frames a second of flight time, 1 to 60; default 30\n"
    "  --scale S          device pixels per design unit, 0.1 to 8; default 1\n"
    "  --from MS --to MS  film only this part of the flight (flight time in ms)\n"
    "  --cut A-B,C-D...   film these parts one after another (flight time in ms)\n"
    "  --systems on|off   the host's systems model (docs/host-systems.md) answers the\n"
    "                     panel's key events while the flight plays; default off: a\n"
    "                     flight file carries the engines, gear and lights itself\n"
    "  --lossless         lossless RGB H.264 (for comparing frames)\n"
    "  --stats            print the time spent in the module, in drawing and in writing\n"
    "                     to ffmpeg, and the film's speed as a ratio to real time\n"
    "A bar on a terminal shows the frames done, the speed and the time left.\n"
    "Options take their value as \"--opt value\" or \"--opt=value\"; -- ends the options.\n";

// Flight times in milliseconds. Parsing and the default both make sure that to is greater than
// from, so the unsigned subtraction in frames_of cannot wrap.
struct Part {
  uint32_t from, to;
};

struct FilmArgs {
  std::string panel, flight, out, pack;
  int fps = 30;
  double scale = 1.0;
  // Left empty when not given; the flight's own first and last times then take their place, once
  // the file has been loaded.
  std::optional<uint32_t> from, to;
  // Parts in rising order without overlap, though one may begin where the last ended. When empty,
  // a single part is made from from and to.
  std::vector<Part> cut;
  bool gif = false, lossless = false, stats = false;
  bool systems = false;
};

// The value is parsed with 64 bits and then limited to 32, so a number above 4294967295 is refused
// instead of being cut down to a wrong time.
uint32_t ms_value(const std::string& option, const std::string& v) {
  std::optional<uint64_t> n = parse_unsigned(v);
  if (!n || *n > 0xFFFFFFFFu)
    throw HostError(option + " expects a flight time in milliseconds, got \"" + v + "\"");
  return static_cast<uint32_t>(*n);
}

// Makes the choice of format ignore case, so FILE.MP4 counts as .mp4. A name without an extension
// gives an empty string, which parse_args refuses.
std::string lower_extension(const std::string& path) {
  return lower_case(std::filesystem::path(path).extension().string());
}

FilmArgs parse_args(const Args& args) {
  const ParsedArgs p = parse_options(args,
                                     {{"-o", nullptr, true},
                                      {"--panel", nullptr, true},
                                      {"--flight", nullptr, true},
                                      {"--pack", nullptr, true},
                                      {"--fps", nullptr, true},
                                      {"--scale", nullptr, true},
                                      {"--from", nullptr, true},
                                      {"--to", nullptr, true},
                                      {"--cut", nullptr, true},
                                      {"--systems", nullptr, true},
                                      {"--lossless"},
                                      {"--stats"}},
                                     "film");
  FilmArgs f;
  if (!p.positional.empty()) throw HostError("unexpected word \"" + p.positional[0] + "\"");
  f.out = p.value("-o");
  f.panel = p.value("--panel");
  f.flight = p.value("--flight");
  f.pack = p.value("--pack");
  f.lossless = p.flags.count("--lossless") > 0;
  f.stats = p.flags.count("--stats") > 0;
  if (f.flight.empty()) throw HostError("--flight FILE.csv is required");
  if (f.out.empty()) throw HostError("-o FILE.mp4 or -o FILE.gif is required");
  const std::string ext = lower_extension(f.out);
  if (ext != ".mp4" && ext != ".gif")
    throw HostError("-o " + f.out + ": a film is FILE.mp4 or FILE.gif");
  f.gif = ext == ".gif";
  // Refused because the format is fixed by the file name, and --lossless would have no effect on a
  // GIF.
  if (f.gif && f.lossless) throw HostError("--lossless is for an MP4 film, not a GIF");
  if (p.has("--systems")) {
    const std::string v = p.value("--systems");
    if (v != "on" && v != "off") throw HostError("--systems expects on or off, got \"" + v + "\"");
    f.systems = v == "on";
  }
  if (p.has("--fps")) {
    std::optional<uint64_t> n = parse_unsigned(p.value("--fps"));
    if (!n || *n < 1 || *n > 60)
      throw HostError("--fps expects a whole number from 1 to 60, got \"" + p.value("--fps") + "\"");
    f.fps = static_cast<int>(*n);
  }
  f.scale = number_option(p, "--scale", 0.1, 8.0, 1.0);
  if (p.has("--from")) f.from = ms_value("--from", p.value("--from"));
  if (p.has("--to")) f.to = ms_value("--to", p.value("--to"));
  if (p.has("--cut")) {
    // A cut names its own times, so a range beside it would leave two answers to what is filmed.
    if (f.from || f.to) throw HostError("--cut is given instead of --from and --to, not beside them");
    std::string list = p.value("--cut");
    size_t start = 0;
    // The test is "less than or equal" so that a trailing comma is noticed: "0-1000," has length
    // 7, start becomes 7, and the empty part is reported. For "0-1000,2000-3000" the first pass
    // takes up to the comma at 6 and the second starts at 7.
    while (start <= list.size()) {
      size_t comma = list.find(',', start);
      std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      size_t dash = part.find('-');
      if (dash == std::string::npos)
        throw HostError("--cut expects parts FROM-TO in milliseconds, got \"" + part + "\"");
      Part c{ms_value("--cut", part.substr(0, dash)), ms_value("--cut", part.substr(dash + 1))};
      if (c.to <= c.from)
        throw HostError("--cut: a part ends after it starts, got \"" + part + "\"");
      // Equal times pass, so "0-1000,1000-2000" is allowed, while "0-1000,900-2000" is refused.
      if (!f.cut.empty() && c.from < f.cut.back().to)
        throw HostError("--cut: the parts follow one another in flight time, got \"" + part + "\"");
      f.cut.push_back(c);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return f;
}

// Rounds to whole seconds and writes minutes and seconds: 125.4 gives 2:05. Hours are not split
// off, so 3700 gives 61:40, and a negative time counts as zero.
std::string clock_text(double seconds) {
  int s = static_cast<int>(std::lround(std::max(0.0, seconds)));
  char b[32];
  std::snprintf(b, sizeof b, "%d:%02d", s / 60, s % 60);
  return b;
}

using Clock = std::chrono::steady_clock;
// Uses the steady clock, so a change of the system time during a long film does not disturb the
// figures.
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The context handed to take_sound. play() switches on for the stretches that belong to the film;
// a null pcm drops everything, as the drawing run wants.
struct Sound {
  std::vector<int16_t>* pcm = nullptr;  // interleaved stereo
  bool on = false;
};

// The callback for the module's sound output. count is in stereo frames, so twice as many samples
// are appended.
void take_sound(const int16_t* frames, size_t count, void* context) {
  auto* s = static_cast<Sound*>(context);
  if (s->on && s->pcm != nullptr) s->pcm->insert(s->pcm->end(), frames, frames + count * 2);
}

// Frame i of a part stands at from + i * 1000 / fps ms, floored: the frames
// cover [from, to).
uint64_t frames_of(const Part& p, int fps) {
  // Whole frames that fit the part: 1000 ms at 30 frames a second gives 30. A part of 20 ms gives
  // 20 * 30 / 1000 = 0 and is raised to 1, so that no part vanishes and the total is above zero
  // for the progress bar's division. The product is taken in 64 bits, as a long part times 60
  // could exceed 32.
  return std::max<uint64_t>(1, (static_cast<uint64_t>(p.to - p.from) * static_cast<uint64_t>(fps)) / 1000);
}

// A host made for the flight: the flight checked against its module, the
// panel's gauges installed, the systems model on or off. Both playings (the
// sound's and the pictures') start so.
void set_up(Host& host, const Flight& flight, const PanelConfig& cfg, bool systems) {
  // The check comes first, so a flight that does not suit the module stops before any gauge is
  // installed.
  check_flight(flight, host.module());
  install_placed(host, cfg);
  enable_systems(host, systems);
}

// Plays the parts one after another: the first taken up at its start, each
// later one jumped to; `each_frame` after every frame. The sound is taken
// from a part's first frame to its end.
template <typename F>
void play(FlightPlayer& player, const std::vector<Part>& parts, int fps, Sound& sound, F each_frame) {
  for (size_t k = 0; k < parts.size(); ++k) {
    const Part& p = parts[k];
    // Start and jump both run while sound.on is false, so whatever is mixed on the way to a part's
    // beginning stays out of the film.
    if (k == 0)
      player.start(p.from);
    else
      player.seek(p.from);
    sound.on = true;
    const uint64_t n = frames_of(p, fps);
    for (uint64_t i = 0; i < n; ++i) {
      // Computed from the part's start for each frame and not by adding a step, so rounding does
      // not build up: at 30 frames a second the times run 0, 33, 66, 100.
      const uint32_t t = p.from + static_cast<uint32_t>(i * 1000 / static_cast<uint64_t>(fps));
      player.frame_at(t);
      each_frame(t);
    }
    // The last frame's sound: the mix up to the part's end.
    player.seek(p.from + static_cast<uint32_t>(n * 1000 / static_cast<uint64_t>(fps)));
    sound.on = false;
  }
}

}  // namespace

// Checks options and files before any playing starts, as the sound run can take a while. --module
// is taken out first because parse_args does not list it.
int cmd_film(Args args) {
  if (printed_help(args, usage_text)) return 0;
  std::string module_path = take_module_option(args);
  FilmArgs a = parse_args(args);
  if (a.panel.empty()) {
    std::filesystem::path beside =
        std::filesystem::path(simulator_folder(module_path)) / "gauges" / "KALVER" / "panel.cfg";
    if (!std::filesystem::exists(beside))
      throw HostError("no panel.cfg beside the module (" + beside.string() +
                      "): name one with --panel FILE.cfg");
    a.panel = beside.string();
  }
  const Flight flight = load_flight(a.flight);
  PanelConfig cfg = load_panel_cfg(a.panel);
  ResourcePack pack = load_pack_option(module_path, a.pack);

  std::vector<Part> parts = a.cut;
  if (parts.empty()) {
    // --from and --to can be given singly; the missing end comes from the flight. The test after
    // it also catches a --from at or past the flight's last time.
    Part p{a.from.value_or(flight.first_ms), a.to.value_or(flight.last_ms)};
    if (p.to <= p.from)
      throw HostError("--to " + std::to_string(p.to) + " ends the film before it starts at " +
                      std::to_string(p.from) + " ms");
    parts.push_back(p);
  }
  // Needed before the start so that the bar can show a share and the time left; it uses the same
  // frames_of as play(), so done ends exactly at total.
  uint64_t total = 0;
  for (const Part& p : parts) total += frames_of(p, a.fps);

  // The sound first: the flight played once without drawing, its mix kept
  // (the module runs the same on every load, so the second playing is its
  // picture); then ffmpeg has the sound of a frame before its picture and
  // never waits for it.
  std::vector<int16_t> pcm;
  Sound sound{&pcm, false};
  double t_sound = 0;
  // A GIF has no sound, so the first playing is skipped and pcm stays empty.
  if (!a.gif) {
    const Clock::time_point s0 = Clock::now();
    // Local to this block, so that this host is gone before the one for the pictures is made.
    Host host(module_path);
    set_up(host, flight, cfg, a.systems);
    // Hooked up after set_up and before the playing, with sound still switched off until play()
    // reaches the first part.
    native_live_output(take_sound, &sound);
    FlightPlayer player(host, flight);
    play(player, parts, a.fps, sound, [](uint32_t) {});
    // Takes the callback away again before the second playing, whose mix is not wanted.
    native_live_output(nullptr, nullptr);
    t_sound = since(s0);
  }

  Host host(module_path);
  set_up(host, flight, cfg, a.systems);
  PanelRenderer panel(host, pack, cfg, a.scale);
  // A gauge that cannot be seen is only reported; the film is still made.
  for (const PanelGaugeEntry* e : panel.outside())
    std::fprintf(stderr, "panelhost film: %s lies wholly outside its window, not drawn\n",
                 e->name.c_str());

  // Width and height come from the finished layout, since the frames handed over are the
  // renderer's own image.
  FilmFormat format;
  format.width = panel.layout().width;
  format.height = panel.layout().height;
  format.fps = a.fps;
  format.gif = a.gif;
  format.audio = !a.gif;
  format.lossless = a.lossless;
  FilmEncoder encoder(format, a.out);
  encoder.audio(pcm.data(), pcm.size() / 2);
  // Tells the encoder that no more sound will come. It is called for a GIF as well, after zero
  // frames of sound.
  encoder.audio_done();
  pcm = {};

  // The bar is written to standard error, so this tests that stream; redirected into a file it
  // would leave only carriage returns and clutter.
  const bool bar = isatty(2) != 0;
  double t_module = 0, t_draw = 0, t_write = 0;
  const Clock::time_point started = Clock::now();
  Clock::time_point shown = started;
  uint64_t done = 0;
  FlightPlayer player(host, flight);
  Sound no_sound{nullptr, false};
  // t0 marks where the module's time begins. Taken right before play(), it puts the player's first
  // start under module time as well.
  Clock::time_point t0 = Clock::now();
  play(player, parts, a.fps, no_sound, [&](uint32_t) {
    Clock::time_point t1 = Clock::now();
    panel.draw();
    cairo_surface_t* img = panel.image();
    // Makes cairo finish pending drawing before the pixels are read directly; otherwise a frame
    // could go out incomplete.
    cairo_surface_flush(img);
    Clock::time_point t2 = Clock::now();
    encoder.frame(cairo_image_surface_get_data(img), cairo_image_surface_get_stride(img));
    Clock::time_point t3 = Clock::now();
    t_module += std::chrono::duration<double>(t1 - t0).count();
    t_draw += std::chrono::duration<double>(t2 - t1).count();
    t_write += std::chrono::duration<double>(t3 - t2).count();
    // Restarted so that the next callback can measure the module's share, including a jump to the
    // next part.
    t0 = Clock::now();
    ++done;
    // Redrawn at most about four times a second, which keeps printing cheap, but also on the last
    // frame, so that the bar ends full.
    if (bar && (since(shown) > 0.25 || done == total)) {
      shown = Clock::now();
      double el = since(started);
      double fps = el > 0 ? static_cast<double>(done) / el : 0;
      // Of 30 cells: 150 of 600 frames give 30 * 150 / 600 = 7 filled and 23 dots. The
      // multiplication comes first, as done / total alone would be 0 until the end.
      int filled = static_cast<int>(30 * done / total);
      std::fprintf(stderr, "\r[%s%s] %llu/%llu frames  %.0f fps  %s left ",
                   std::string(static_cast<size_t>(filled), '#').c_str(),
                   std::string(static_cast<size_t>(30 - filled), '.').c_str(),
                   static_cast<unsigned long long>(done), static_cast<unsigned long long>(total),
                   fps, clock_text(fps > 0 ? static_cast<double>(total - done) / fps : 0).c_str());
    }
  });
  if (bar) std::fprintf(stderr, "\n");
  Clock::time_point f0 = Clock::now();
  // Timed apart from the frames, because ffmpeg may still have work left when the last picture has
  // been handed over.
  encoder.finish();
  double t_finish = since(f0);
  if (player.clicks_passed_over() > 0)
    std::fprintf(stderr,
                 "panelhost film: %llu clicks on gauges the panel does not place passed over\n",
                 static_cast<unsigned long long>(player.clicks_passed_over()));
  if (a.stats) {
    // started lies after the sound run, so that run's time is added on to get the whole cost.
    double wall = since(started) + t_sound;
    // Film time follows from the frame count, so a cut film counts its parts and not the gaps: 900
    // frames at 30 a second are 30 seconds, and made in 10 seconds that is 3.0x real time.
    double film = static_cast<double>(done) / a.fps;
    std::printf("film: %llu frames (%dx%d), %.1f s of film in %.2f s: %.1fx real time\n",
                static_cast<unsigned long long>(done), format.width, format.height, film, wall,
                wall > 0 ? film / wall : 0);
    std::printf("the sound's playing %.2f s (%.0f%%), module %.2f s (%.0f%%), drawing %.2f s "
                "(%.0f%%), writing to ffmpeg %.2f s (%.0f%%), ffmpeg's finish %.2f s (%.0f%%)\n",
                t_sound, 100 * t_sound / wall, t_module, 100 * t_module / wall, t_draw,
                100 * t_draw / wall, t_write, 100 * t_write / wall, t_finish,
                100 * t_finish / wall);
  }
  return 0;
}
