// panelhost fly (docs/flightgear.md): starts FlightGear with our aircraft and
// protocols, runs the view (or a scenario) connected to it, and stops
// FlightGear by its process id when the panel is done.
//
// fgfs is started by fork and execve of an argument array built beforehand:
// no word of the command line reaches a shell. It runs in a process group of
// its own (a Ctrl-C at the terminal reaches panelhost, which stops it), with
// its output in a log file, and the kernel sends it SIGTERM should panelhost
// die without stopping it (PR_SET_PDEATHSIG).
#include "host/fly.h"

#include <cstdio>

#ifdef _WIN32

// The stub built on Windows. It answers a request for help with status 0 and anything else with a
// message and status 2, so the command exists on both platforms while the code that needs fork,
// execve and POSIX signals stays in the other branch.
int cmd_fly(Args args) {
  if (wants_help(args)) {
    std::printf("usage: panelhost fly (native host only)\n");
    return 0;
  }
  std::fprintf(stderr, "panelhost fly: not available in the Windows host\n");
  return 2;
}

#else

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/error.h"
#include "host/view/view.h"

// The process's environment as POSIX gives it, ending in a null pointer. The FlightGearProcess
// constructor filters it into the child's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* usage_text =
    "usage: panelhost fly [--aircraft kvtwin|c172p] [--airport ICAO] [--in-air | --on-runway]\n"
    "                     [--altitude FT] [--speed KT] [--heading DEG] [--port N] [--headless]\n"
    "                     [--fgfs FILE] [--fg-home DIR] [--dry-run] [--run FILE.scn]\n"
    "                     [view options...] [GAUGE...] [-- FGFS-ARGS...]\n"
    "Starts FlightGear with the panel's aircraft and protocols and opens the panel in a\n"
    "window connected to it (panelhost view --flightgear): FlightGear's flight moves the\n"
    "panel's instruments, the panel's levers and switches command FlightGear's aircraft.\n"
    "Closing the window, Esc, Ctrl-C or SIGTERM stops FlightGear. Should FlightGear quit\n"
    "first, the panel stays open with its last values and no data.\n"
    "  --aircraft NAME  kvtwin (ours, the default when share/flightgear/Aircraft holds it)\n"
    "                   or c172p (FlightGear's own single-engine aircraft)\n"
    "  --airport ICAO   the airport to start at; default PHTO\n"
    "  --in-air         start in the air: at --altitude (default 3000 ft) and --speed\n"
    "                   (default 160 kt, the c172p 100 kt); the default is the runway\n"
    "  --on-runway      start on the runway (the default, said outright)\n"
    "  --altitude FT    the altitude in feet, -1000 to 60000 (in the air)\n"
    "  --speed KT       the calibrated airspeed in knots, 0 to 600 (in the air)\n"
    "  --heading DEG    the heading in degrees, 0 to 360\n"
    "  --port N         FlightGear sends to UDP port N and listens on N+1 (127.0.0.1);\n"
    "                   1024 to 65534, default 5700\n"
    "  --headless       FlightGear draws nothing but the sky in a small window (for Xvfb\n"
    "                   and software rendering: about one core, its full data rate)\n"
    "  --fgfs FILE      the FlightGear program (default: fgfs on PATH, else /usr/games/fgfs)\n"
    "  --fg-home DIR    FlightGear's home folder (default $XDG_CACHE_HOME/kalver/fg-home,\n"
    "                   made when missing); FlightGear's output goes to DIR/fgfs-output.log\n"
    "  --dry-run        print the FlightGear command (environment and arguments) and exit\n"
    "  --run FILE.scn   run a scenario against the live FlightGear (panelhost run\n"
    "                   --flightgear) instead of opening the window, with --trace and\n"
    "                   --record-audio if given; its exit status\n"
    "  -- FGFS-ARGS     the words after -- are passed to FlightGear as they are, last\n"
    "The view's options are passed on: --panel FILE.cfg, --window NAME, --scale S, --fit,\n"
    "--fps N, --no-side-panel, --scenario FILE.scn, --trace FILE.jsonl, --record-audio\n"
    "FILE.wav, --screenshot FILE.png, --frames N, --stats, --size WxH, and GAUGE names\n"
    "(panelhost view --help). FlightGear needs an X display: headless, run\n"
    "xvfb-run -a -s \"-screen 0 1280x1024x24\" panelhost fly --headless.\n"
    "docs/flightgear.md tells more.\n";

// The view's options fly passes on, with whether each takes a value.
const std::vector<OptionSpec> view_passed = {
    {"--panel", nullptr, true},        {"--window", nullptr, true},
    {"--scale", nullptr, true},        {"--fit", nullptr, false},
    {"--fps", nullptr, true},          {"--no-side-panel", nullptr, false},
    {"--scenario", nullptr, true},     {"--trace", nullptr, true},
    {"--record-audio", nullptr, true}, {"--screenshot", nullptr, true},
    {"--frames", nullptr, true},       {"--stats", nullptr, false},
    {"--size", nullptr, true},
};

// Appends view_passed to fly's own options, so that table has three uses: what is parsed here,
// what plan_fly refuses beside --run, and what panel_words hands on. An option added there takes
// effect in all three.
std::vector<OptionSpec> fly_options() {
  std::vector<OptionSpec> o = {
      {"--aircraft", nullptr, true, "a name (kvtwin or c172p)"},
      {"--airport", nullptr, true, "an airport's ICAO code"},
      {"--in-air", nullptr, false},
      {"--on-runway", nullptr, false},
      {"--altitude", nullptr, true, "a number of feet"},
      {"--speed", nullptr, true, "a number of knots"},
      {"--heading", nullptr, true, "a number of degrees"},
      {"--port", nullptr, true, "a port number"},
      {"--headless", nullptr, false},
      {"--fgfs", nullptr, true, "a file name"},
      {"--fg-home", nullptr, true, "a folder name"},
      {"--dry-run", nullptr, false},
      {"--run", nullptr, true, "a file name (FILE.scn)"},
  };
  o.insert(o.end(), view_passed.begin(), view_passed.end());
  return o;
}

constexpr int default_port = 5700;
constexpr const char* stream_hz = "30";

// The folder holding Protocol/kalver-out.xml, fgfs-headless.xml and
// Aircraft/: where make install puts it (PREFIX/share/kalver/flightgear,
// PREFIX being three folders above the installed module), then the source
// tree's share/flightgear.
fs::path flightgear_share(const std::string& module_path) {
  // Made absolute first because the climb works on the path's text: a bare module name has no
  // parent folders to climb. With the module at /opt/k/a/b/c/X.gau, gauges is /opt/k/a/b/c and the
  // first folder tried is /opt/k/share/kalver/flightgear.
  fs::path gauges = fs::absolute(fs::path(module_path)).parent_path();
  std::vector<fs::path> tries = {
      gauges.parent_path().parent_path().parent_path() / "share" / "kalver" / "flightgear",
      fs::path(KV_SOURCE_SHARE) / "flightgear"};
  // The presence of kalver-out.xml decides which folder is taken, not the folder's mere existence.
  // The installed one wins when both hold the file.
  for (const fs::path& p : tries)
    if (fs::is_regular_file(p / "Protocol" / "kalver-out.xml")) return p;
  throw HostError("FlightGear's protocol files are not installed (no Protocol/kalver-out.xml in " +
                  tries[0].string() + " nor " + tries[1].string() + ")");
}

// The regular-file test is needed beside access, since a folder with its search bit set also
// passes X_OK.
bool executable(const fs::path& p) {
  return fs::is_regular_file(p) && ::access(p.c_str(), X_OK) == 0;
}

// The --fgfs given, else the installed one.
std::string find_fgfs(const ParsedArgs& p) {
  // A program named by the user is never replaced by the installed one: if it cannot be run, that
  // is an error.
  if (p.has("--fgfs")) {
    std::string f = p.value("--fgfs");
    if (!executable(f)) throw HostError("--fgfs " + f + ": no such program (not an executable file)");
    return f;
  }
  std::string found = installed_fgfs();
  if (!found.empty()) return found;
  throw HostError(
      "FlightGear (fgfs) is not installed: not on PATH nor in /usr/games. Install it with "
      "sudo apt-get install flightgear (tools/install-deps.sh installs it), or give --fgfs FILE");
}

std::string home_folder(const ParsedArgs& p) {
  if (p.has("--fg-home")) return p.value("--fg-home");
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative XDG_CACHE_HOME is passed over and HOME is tried next, so this default never depends
  // on the folder panelhost was started in.
  if (cache != nullptr && cache[0] == '/') return (fs::path(cache) / "kalver" / "fg-home").string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0')
    return (fs::path(home) / ".cache" / "kalver" / "fg-home").string();
  throw HostError("neither XDG_CACHE_HOME nor HOME is set: give --fg-home DIR");
}

std::string airport_code(const ParsedArgs& p) {
  std::string a = p.has("--airport") ? p.value("--airport") : "PHTO";
  // Only letters and digits get through, so the code cannot bring other characters into the
  // --airport word. It is upper-cased below: "phto" becomes "PHTO", while "KL" is refused for its
  // length.
  bool ok = a.size() >= 3 && a.size() <= 4 &&
            std::all_of(a.begin(), a.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
  if (!ok) throw HostError("--airport expects an ICAO code of 3 or 4 letters and digits, got \"" + a + "\"");
  std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::toupper(c); });
  return a;
}

// A number for FlightGear's command line, without a trailing ".000000".
std::string number_word(double v) {
  char b[32];
  // %g drops trailing zeros: 3000 gives "3000" and 2500.5 gives "2500.5". Ten significant digits
  // are ample for the ranges plan_fly allows, at most 60000, and large values turn to exponent
  // form only from 1e10 on.
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

}  // namespace

// Searches PATH in its order and then /usr/games, and returns an empty string when neither holds
// an executable fgfs. find_fgfs turns the empty answer into an error, so another caller must test
// for it too.
std::string installed_fgfs() {
  std::vector<fs::path> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::string s = path;
    // Cuts PATH at its colons; the end of the string counts as a last colon. For "/a::/b", at goes
    // 0, 3, 4, 7: "/a" is taken, the empty entry at 3 is skipped, "/b" is taken, and 7 is past the
    // size of 6, which ends the loop.
    for (size_t at = 0; at <= s.size();) {
      size_t colon = std::min(s.find(':', at), s.size());
      if (colon > at) dirs.emplace_back(s.substr(at, colon - at));
      at = colon + 1;
    }
  }
  dirs.emplace_back("/usr/games");
  for (const fs::path& d : dirs)
    if (executable(d / "fgfs")) return (d / "fgfs").string();
  return {};
}

// Turns the command line into a complete FlyPlan without starting or writing anything, which is
// what lets --dry-run stop after it. Option checks come before most of the look-ups on disk, so a
// wrong word is reported whether or not FlightGear is installed. Every failure is a HostError.
FlyPlan plan_fly(const Args& words, const std::string& module_path) {
  // The words after the first "--" are FlightGear's.
  auto dashes = std::find(words.begin(), words.end(), "--");
  // With no "--" there are no extra words; with one, the "--" itself is left out. Only the first
  // counts: a second "--" is handed to FlightGear with the rest.
  Args extra(dashes == words.end() ? words.end() : dashes + 1, words.end());
  FlyPlan f;
  f.options = parse_options(Args(words.begin(), dashes), fly_options(), "fly");
  const ParsedArgs& p = f.options;
  if (p.has("--run") && !p.positional.empty())
    throw HostError("--run takes no gauge names (\"" + p.positional[0] + "\")");
  // A scenario run has no window: of the view's options it keeps the trace
  // and the recording.
  for (const OptionSpec& o : view_passed)
    if (p.has("--run") && p.has(o.name) && std::string(o.name) != "--trace" &&
        std::string(o.name) != "--record-audio")
      throw HostError(std::string(o.name) + " is the window's: not with --run");
  f.aircraft = p.value("--aircraft");
  // Tests has() as well as the value, so an --aircraft given with an empty value is refused here,
  // while one not given leaves the name empty for the default chosen further down.
  if (p.has("--aircraft") && f.aircraft != "kvtwin" && f.aircraft != "c172p")
    throw HostError("--aircraft expects kvtwin or c172p, got \"" + f.aircraft + "\"");
  // The upper limit is 65534 and not 65535 because FlightGear listens on the port after this one.
  double port = number_option(p, "--port", 1024, 65534, default_port);
  f.port = static_cast<int>(port);
  // number_option yields a double, and the cast cuts off its fraction: 5700.5 becomes 5700, the
  // two differ, and the value is refused instead of silently rounded.
  if (port != f.port)
    throw HostError("--port expects a whole number from 1024 to 65534, got \"" + p.value("--port") + "\"");
  if (p.has("--in-air") && p.has("--on-runway"))
    throw HostError("--in-air and --on-runway: give one of the two");
  // An altitude or a speed alone is enough to mean a start in the air: "--altitude 5000" gives
  // --in-air, 5000 ft and the aircraft's default speed. That is why either one contradicts
  // --on-runway.
  bool air_given = p.has("--altitude") || p.has("--speed");
  if (air_given && p.has("--on-runway"))
    throw HostError(std::string(p.has("--altitude") ? "--altitude" : "--speed") +
                    " is for a start in the air, not --on-runway");
  bool in_air = p.has("--in-air") || air_given;
  double altitude = number_option(p, "--altitude", -1000, 60000, 3000);
  // Called for its range check only. The real value is read further down, when the aircraft, and
  // with it the default speed, is known.
  number_option(p, "--speed", 0, 600, 0);
  // Left unset when --heading is absent, so that no heading word is passed and FlightGear chooses.
  // A default of 0 would force north.
  std::optional<double> heading;
  if (p.has("--heading")) heading = number_option(p, "--heading", 0, 360, 0);
  f.airport = airport_code(p);
  f.share = flightgear_share(module_path);
  bool ours = fs::is_regular_file(f.share / "Aircraft" / "kvtwin" / "kvtwin-set.xml");
  // Without --aircraft the choice follows what is on disk: kvtwin when its set file is in the
  // share folder, else c172p. A kvtwin asked for by name is never swapped: it fails below if its
  // file is missing. The fallback is announced on stderr.
  if (f.aircraft.empty()) f.aircraft = ours ? "kvtwin" : "c172p";
  if (f.aircraft == "kvtwin" && !ours)
    throw HostError("the kvtwin aircraft is not in " + (f.share / "Aircraft").string() +
                    " (--aircraft c172p flies FlightGear's own)");
  if (!p.has("--aircraft") && !ours)
    std::fprintf(stderr, "panelhost fly: no kvtwin aircraft in %s: flying the c172p\n",
                 (f.share / "Aircraft").string().c_str());
  // Must come after the aircraft is settled: the default is 100 for the c172p and 160 otherwise.
  double speed = number_option(p, "--speed", 0, 600, f.aircraft == "c172p" ? 100 : 160);
  const std::string fgfs = find_fgfs(p);
  f.home = home_folder(p);
  f.log = (fs::path(f.home) / "fgfs-output.log").string();

  const std::string host = "127.0.0.1";
  std::vector<std::string>& a = f.argv;
  // The first word is both the path given to execve and the program's own argv[0]. Each further
  // element reaches FlightGear as one argument, so spaces in a folder name need no quoting.
  a = {fgfs, "--data=" + f.share.string()};
  if (f.aircraft == "kvtwin") a.push_back("--fg-aircraft=" + (f.share / "Aircraft").string());
  a.push_back("--aircraft=" + f.aircraft);
  a.push_back("--airport=" + f.airport);
  if (in_air) {
    a.push_back("--in-air");
    a.push_back("--altitude=" + number_word(altitude));
    a.push_back("--vc=" + number_word(speed));
  }
  if (heading) a.push_back("--heading=" + number_word(*heading));
  for (const char* w : {"--timeofday=noon", "--disable-sound", "--disable-splash-screen",
                        "--disable-ai-traffic", "--disable-real-weather-fetch", "--disable-terrasync"})
    a.emplace_back(w);
  // Directions are as FlightGear sees them: it sends kalver-out to f.port, where the panel
  // listens, and reads kalver-in on the next port. With the defaults that is 5700 and 5701, both
  // at 30 Hz. The same numbers must reach panel_words and the port check in cmd_fly.
  a.push_back("--generic=socket,out," + std::string(stream_hz) + "," + host + "," +
              std::to_string(f.port) + ",udp,kalver-out");
  a.push_back("--generic=socket,in," + std::string(stream_hz) + "," + host + "," +
              std::to_string(f.port + 1) + ",udp,kalver-in");
  if (p.has("--headless")) {
    a.push_back("--config=" + (f.share / "fgfs-headless.xml").string());
    a.emplace_back("--texture-filtering=1");
    a.emplace_back("--geometry=320x240");
  }
  // Added after all words built above, to keep the promise in the usage text that they come last.
  a.insert(a.end(), extra.begin(), extra.end());
  // Without a session D-Bus fgfs aborts at its start unless told to go on.
  f.env = {"FG_HOME=" + f.home, "DBUS_FATAL_WARNINGS=0"};
  return f;
}

namespace {

// A word as a POSIX shell reads it back: quoted unless plainly safe.
std::string shell_word(const std::string& w) {
  // The empty word is not plain: it must come out as '' or it would vanish from the printed line.
  bool plain = !w.empty() && std::all_of(w.begin(), w.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || std::strchr("-_./=,:+@%", c) != nullptr;
  });
  if (plain) return w;
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so each quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Whether a UDP port on 127.0.0.1 can be bound (no link, no FlightGear on it).
bool udp_port_free(int port) {
  // A trial bind, closed again at once. It reserves nothing, so the panel and FlightGear can bind
  // the port afterwards.
  int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return true;  // nothing to tell: the link says what fails
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool free = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return free;
}

// The last lines of a file, for saying why fgfs quit.
std::string last_lines(const std::string& path, size_t n) {
  std::ifstream in(path);
  std::deque<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    lines.push_back(l);
    if (lines.size() > n) lines.pop_front();
  }
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

// FlightGear's home: made for this user alone when missing. One that is
// another user's (or a link of another user's to anywhere), as a folder
// planted in a shared place would be, is refused: FlightGear writes there.
void make_home(const std::string& home) {
  std::error_code ec;
  fs::path path(home);
  // The parents are made with default permissions and errors are dropped here on purpose: if a
  // parent is still missing, the mkdir below fails and says why. Only the last folder gets mode
  // 0700, and one that already exists keeps its mode.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (::mkdir(home.c_str(), 0700) != 0 && errno != EEXIST)
    throw HostError("cannot make FlightGear's home folder " + home + ": " + std::strerror(errno));
  // lstat describes the name itself and stat what it leads to. Both are needed: after EEXIST the
  // name may be a plain file, or a link whose owner differs from the owner of its target.
  struct stat link {}, folder {};
  if (::lstat(home.c_str(), &link) != 0 || ::stat(home.c_str(), &folder) != 0 ||
      !S_ISDIR(folder.st_mode))
    throw HostError("FlightGear's home folder " + home + " is not a folder");
  const uid_t me = ::geteuid();
  if ((S_ISLNK(link.st_mode) && link.st_uid != me) || folder.st_uid != me)
    throw HostError("FlightGear's home folder " + home +
                    " belongs to another user: give --fg-home DIR of your own");
}

// Completes the sentence "quit ..." in reap, as in "quit with status 1". A status that is neither
// an exit nor a signal adds nothing.
std::string exit_text(int status) {
  if (WIFEXITED(status)) return "with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("on signal ") + strsignal(WTERMSIG(status));
  return "";
}

}  // namespace

// Returns only once execve is known to have worked, and throws otherwise. It prepares arguments,
// home and log, forks, waits for the child's report on a pipe and starts the reaper thread last.
// An exception thus leaves neither a running thread nor an uncollected child behind.
FlightGearProcess::FlightGearProcess(const FlyPlan& f) : log_(f.log) {
  // Everything the child needs is made before the fork: after it, the
  // child calls only async-signal-safe functions.
  std::vector<std::string> env_words;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view w(*e);
    // Compares names with their "=" included, so FG_HOME= replaces FG_HOME=/old but leaves
    // FG_HOMEX=1 alone. For an entry with no "=", npos + 1 wraps to 0, the compared part is empty,
    // and the entry is kept.
    bool replaced = std::any_of(f.env.begin(), f.env.end(), [&](const std::string& s) {
      return w.substr(0, w.find('=') + 1) == std::string_view(s).substr(0, s.find('=') + 1);
    });
    if (!replaced) env_words.emplace_back(w);
  }
  env_words.insert(env_words.end(), f.env.begin(), f.env.end());
  std::vector<char*> argv, envp;
  // These arrays point into the strings of f.argv and env_words, so neither vector may change from
  // here to the execve. That is why f.env is appended before.
  for (const std::string& a : f.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env_words) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // Must precede the open: the log lies inside this folder, and its ownership is checked before
  // anything is written there.
  make_home(f.home);
  // Not through a link: a log name planted in the folder truncates nothing.
  int out = ::open(f.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (out < 0) throw HostError("cannot write " + f.log + ": " + std::strerror(errno));
  int null_in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int report[2];  // the child's errno when execve fails; closed by a good execve
  // The pipe is tried only if /dev/null opened, so on failure there are no pipe ends to close.
  // errno is saved first because close may change it.
  if (null_in < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    int e = errno;
    ::close(out);
    if (null_in >= 0) ::close(null_in);
    throw HostError(std::string("cannot start fgfs: ") + std::strerror(e));
  }
  // Taken before the fork for the child to compare with getppid. If panelhost dies before the
  // child's prctl call, the death signal would never come; the changed parent id shows it. Linux
  // ties that signal to the thread that forked, so this object should be made on a thread that
  // lasts as long as FlightGear.
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // A blocked signal stays blocked across fork and execve, and cmd_fly blocks SIGTERM for --run
    // before coming here. Without this reset, FlightGear would not react to the SIGTERM of stop().
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // execve resets handlers but keeps ignored signals ignored, so they are put back to the
    // default explicitly.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);  // panelhost is already gone
    ::dup2(null_in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. The number goes through the pipe because the child shares no
    // memory with the parent. _exit then leaves without running the parent's exit handlers or
    // flushing its copied stdio buffers.
    int e = errno;
    ssize_t ignored = ::write(report[1], &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }
  // Saved before the closes can change it. The parent's write end must be closed before the read
  // below, or the read would wait forever after a good execve.
  int fork_errno = errno;
  ::close(report[1]);
  ::close(out);
  ::close(null_in);
  if (pid_ < 0) {
    ::close(report[0]);
    throw HostError(std::string("cannot start fgfs: ") + std::strerror(fork_errno));
  }
  int child_errno = 0;
  ssize_t got;
  do got = ::read(report[0], &child_errno, sizeof child_errno);
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // A whole int means execve failed and holds its errno. End of file, with got at 0, means the
  // close-on-exec write end was closed by a successful execve. The failed child is collected right
  // here, as no reaper exists yet.
  if (got == static_cast<ssize_t>(sizeof child_errno)) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exited_ = true;
    throw HostError("cannot start " + f.argv[0] + ": " + std::strerror(child_errno));
  }
  reaper_ = std::thread([this] { reap(); });
}

// Runs on the reaper thread and is the one place that collects a started FlightGear. The blocking
// waitpid is done without the lock, so exited() and stop() can run meanwhile; exited_ is set under
// it and waiters are woken. A quit that stop() did not ask for is reported with the end of the
// log.
void FlightGearProcess::reap() {
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid_, &status, 0);
  while (r < 0 && errno == EINTR);
  std::lock_guard<std::mutex> lock(m_);
  exited_ = true;
  if (!stopping_) {
    std::fprintf(stderr,
                 "panelhost fly: FlightGear (pid %d) quit %s; the panel goes on with its last values "
                 "and no data. The end of its output (%s):\n%s",
                 static_cast<int>(pid_), exit_text(status).c_str(), log_.c_str(),
                 last_lines(log_, 6).c_str());
  }
  cv_.notify_all();
}

bool FlightGearProcess::exited() {
  std::lock_guard<std::mutex> lock(m_);
  return exited_;
}

// May be called from several threads and more than once, and returns only after FlightGear is
// gone. The first caller sends SIGTERM; a later one finds stopping_ set, skips the signals and
// waits. If FlightGear had quit by itself, no signal is sent.
void FlightGearProcess::stop() {
  {
    std::unique_lock<std::mutex> lock(m_);
    if (!exited_ && !stopping_) {
      stopping_ = true;
      ::kill(pid_, SIGTERM);
      // wait_for releases the lock while it sleeps, which reap needs to set exited_. After SIGKILL
      // the wait further down has no time limit.
      if (!cv_.wait_for(lock, std::chrono::seconds(stop_bound_s), [this] { return exited_; })) {
        std::fprintf(stderr, "panelhost fly: FlightGear (pid %d) did not quit within %d s of SIGTERM: killed\n",
                     static_cast<int>(pid_), stop_bound_s);
        ::kill(pid_, SIGKILL);
      }
    }
    cv_.wait(lock, [this] { return exited_; });
  }
  // Joining a thread twice is an error, and the signal thread and the main thread can both get
  // here. Done outside the lock, because reap holds it until its end.
  std::call_once(joined_, [this] {
    if (reaper_.joinable()) reaper_.join();
  });
}

namespace {

// The words of the view (or run) connected to FlightGear.
Args panel_words(const FlyPlan& f, const std::string& module_path) {
  const ParsedArgs& p = f.options;
  Args w{"--module", module_path, "--flightgear", "127.0.0.1:" + std::to_string(f.port),
         "--flightgear-aircraft", f.aircraft};
  if (p.has("--run")) {
    if (p.has("--trace")) w.insert(w.end(), {"--trace", p.value("--trace")});
    if (p.has("--record-audio")) w.insert(w.end(), {"--record-audio", p.value("--record-audio")});
    // The "--" keeps a file name that starts with a dash from being read as an option. The gauge
    // names below get the same treatment.
    w.insert(w.end(), {"--", p.value("--run")});
    return w;
  }
  for (const OptionSpec& o : view_passed) {
    if (!p.has(o.name)) continue;
    w.emplace_back(o.name);
    if (o.takes_value) w.push_back(p.value(o.name));
  }
  if (!p.positional.empty()) {
    w.emplace_back("--");
    w.insert(w.end(), p.positional.begin(), p.positional.end());
  }
  return w;
}

}  // namespace

int cmd_fly(Args args) {
  // Help is looked for only ahead of the first "--", so a --help after it goes to FlightGear. The
  // iterator is not used again once args is handed on below.
  auto dashes = std::find(args.begin(), args.end(), "--");
  if (printed_help(Args(args.begin(), dashes), usage_text)) return 0;
  std::string module_path = take_module_option(args);
  FlyPlan f = plan_fly(args, module_path);
  // Placed before the port and display checks, so the command can be printed with no X display or
  // while another flight holds the ports. The plan must still succeed, so fgfs has to be found.
  if (f.options.has("--dry-run")) {
    std::string line;
    for (const std::string& e : f.env) line += shell_word(e) + " ";
    for (const std::string& a : f.argv) line += shell_word(a) + " ";
    line.pop_back();
    std::printf("%s\n", line.c_str());
    return 0;
  }
  // The panel listens on the port, FlightGear on the next: both free before
  // FlightGear is started for nothing.
  for (int port : {f.port, f.port + 1})
    if (!udp_port_free(port))
      throw HostError("UDP port " + std::to_string(port) +
                      " is taken (another panelhost fly or FlightGear on it?): give --port N");
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    throw HostError(
        "FlightGear needs an X display and DISPLAY is not set: run it on a desktop, or headless "
        "as xvfb-run -a -s \"-screen 0 1280x1024x24\" panelhost fly --headless");
  Args words = panel_words(f, module_path);

  // A scenario has no window to close: SIGINT, SIGTERM and SIGHUP are taken
  // by a thread of ours, which stops FlightGear and ends the run. (The
  // window takes them itself, as a request to close.)
  sigset_t stops;
  sigemptyset(&stops);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, s);
  const bool run = f.options.has("--run");
  // Must happen before FlightGearProcess is made: new threads inherit the mask, and a signal sent
  // to the process goes to any thread that does not block it. With all threads blocking, it stays
  // pending for sigwait.
  if (run) pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  // Shared with the signal thread, which may outlive this function.
  auto fgfs = std::make_shared<FlightGearProcess>(f);
  std::fprintf(stderr,
               "panelhost fly: FlightGear started (pid %d, the %s at %s), its output in %s; its data "
               "comes 10 to 45 s after its start\n",
               static_cast<int>(fgfs->pid()), f.aircraft.c_str(), f.airport.c_str(), f.log.c_str());
  if (run) {
    // Detached because it may still sit in sigwait when the run ends normally. _Exit ends the
    // process without destructors, which could otherwise run under a cmd_run still at work. The
    // status follows the shell's habit: SIGINT (2) gives 130, SIGTERM (15) gives 143.
    std::thread([fgfs, stops] {
      int sig = 0;
      sigwait(&stops, &sig);
      std::fprintf(stderr, "panelhost fly: %s: stopping FlightGear\n", strsignal(sig));
      fgfs->stop();
      std::_Exit(128 + sig);
    }).detach();
  }
  int status = 0;
  // FlightGear is stopped on both ways out. The exception goes on to the caller unchanged, and a
  // normal end returns the status of the view or the run.
  try {
    status = run ? cmd_run(words) : cmd_view(words);
  } catch (...) {
    fgfs->stop();
    throw;
  }
  fgfs->stop();
  return status;
}

#endif
