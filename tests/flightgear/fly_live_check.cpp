// The headless live test: FlightGear started as `panelhost fly --headless
// --in-air` starts it (the same plan and process), our aircraft in the air,
// and the panel's host connected to it through the FlightGear link, frames on
// the real clock at 30 a second. FlightGear sends the same stream a second
// time to a port of this program's own: that copy is what the panel is
// checked against, packet for packet (the packet with the elapsed time the
// link applied last).
//
//   fly_live_check MODULE.gau FG_HOME
//
// Checks, in order, each printed with what it measured:
//   1. data arrives (bounded wait; a cold FG_HOME takes 30 to 45 s);
//   2. the link receives at least half of the 30 packets a second asked for
//      (FlightGear sends once a frame: a stream at a tenth of the rate, or one
//      that stops, fails);
//   3. ALT, the PFD's attitude, ASI and both engines' dials (torque, TGT,
//      gas-generator and propeller RPM) show FlightGear's values within the
//      tolerances of the table below;
//   4. a click on the GEAR lever moves FlightGear's gear: every leg passes
//      between its ends and reaches the other end;
//   5. a click on the power levers sets FlightGear's throttles of both engines.
// Exit status 0 passed, 1 a check failed, 77 no FlightGear here, 2 bad use.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/tokens.h"
#include "host/error.h"
#include "host/flightgear_link.h"
#include "host/flightgear_table.h"
#include "host/fly.h"
#include "host/host.h"
#include "host/names.h"
#include "host/systems.h"
#include "platform/native/control.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

std::string fmt(const char* f, double a, double b = 0, double c = 0, double d = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, a, b, c, d);
  return buf;
}

bool have_fgfs() { return !installed_fgfs().empty(); }

// A UDP socket bound to 127.0.0.1:port, non-blocking; -1 when the port is taken.
int bind_udp(int port) {
  int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

// The field of FlightGear's output carrying `property`.
std::optional<size_t> field_of(const std::string& property) {
  auto fields = flightgear_out_fields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (property == fields[i].property) return i;
  return std::nullopt;
}

size_t need_field(const std::string& property) {
  std::optional<size_t> f = field_of(property);
  if (!f) throw HostError("FlightGear's output carries no " + property);
  return *f;
}

// The copy of the stream: the last few seconds of packets, by elapsed time.
struct Copy {
  int socket = -1;
  std::deque<FlightGearSample> recent;
  uint64_t packets = 0;

  void drain() {
    char buf[8192];
    for (;;) {
      ssize_t n = ::recv(socket, buf, sizeof buf, 0);
      if (n <= 0) return;
      FlightGearSample s;
      std::string why;
      if (!parse_flightgear_packet(std::string_view(buf, static_cast<size_t>(n)), s, why)) continue;
      if (s.elapsed_sec() <= 0) continue;
      ++packets;
      recent.push_back(std::move(s));
      if (recent.size() > 300) recent.pop_front();
    }
  }
  const FlightGearSample* newest() const { return recent.empty() ? nullptr : &recent.back(); }
  const FlightGearSample* at_elapsed(double sec) const {
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
      if (std::abs(it->elapsed_sec() - sec) < 1e-6) return &*it;
    return nullptr;
  }
};

struct Live {
  Host& host;
  FlightGearLink& link;
  FlightGearProcess& fg;
  Copy& copy;
  Clock::time_point next = Clock::now();

  // One frame at 30 a second, on the real clock.
  void frame() {
    next += std::chrono::microseconds(33333);
    std::this_thread::sleep_until(next);
    if (Clock::now() - next > std::chrono::milliseconds(200)) next = Clock::now();
    host.frame();
    copy.drain();
  }
  // Frames until `done` answers true or `seconds` pass; false then.
  bool frames_until(double seconds, const std::function<bool()>& done) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      frame();
      if (fg.exited()) return false;
      if (done()) return true;
    }
    return false;
  }
  void frames_for(double seconds) {
    frames_until(seconds, [] { return false; });
  }
};

double element_value(Host& host, const ModuleNames& names, const char* gauge, const char* element,
                     int axis = 0) {
  InstalledGauge* g = host.installed(gauge);
  std::optional<size_t> i = names.element_index(g->header, element);
  if (!i || *i >= g->views.size()) throw HostError(std::string(gauge) + " has no element " + element);
  return g->views[*i].values[axis];
}

// Whether an icon was drawn at the last frame (a lamp lit).
bool icon_drawn(Host& host, const ModuleNames& names, const char* gauge, const char* element) {
  InstalledGauge* g = host.installed(gauge);
  std::optional<size_t> i = names.element_index(g->header, element);
  if (!i || *i >= g->views.size()) throw HostError(std::string(gauge) + " has no element " + element);
  return g->views[*i].frame.has_value();
}

int rect_index(Host& host, const ModuleNames& names, const char* gauge, const char* rect) {
  std::optional<size_t> i = names.rect_index(host.installed(gauge)->header, rect);
  if (!i) throw HostError(std::string(gauge) + " has no rectangle " + rect);
  return static_cast<int>(*i);
}

// One displayed quantity against FlightGear's value of it.
struct Shown {
  const char* what;
  const char* gauge;
  const char* element;
  int axis;
  const char* property;
  double tolerance;
  // What the element shows for FlightGear's value (most show it as it is).
  double (*display)(double) = nullptr;
  double period = 0;  // the display wraps at this (the altimeter's needle), 0 none
};

// The altimeter's needle shows the feet within the thousand.
double feet_in_thousand(double ft) { return std::fmod(std::floor(ft), 1000.0); }
// The TGT dial's scale is drawn for 0.88 of the temperature in Celsius (the
// dial's own factor; its readout shows the same).
double tgt_dial(double celsius) { return celsius * 0.88; }

// Tolerances: the dials' own rounding, and the difference between the value
// FlightGear formats into its packet and the one the gauge computes from it.
const Shown shown[] = {
    {"ALT needle", "ALT", "needle", 0, "/instrumentation/altimeter/indicated-altitude-ft", 2,
     feet_in_thousand, 1000},
    {"ASI needle", "ASI", "needle", 0, "/instrumentation/airspeed-indicator/indicated-speed-kt", 1},
    {"PFD pitch", "PFD", "sphere", 1, "/orientation/pitch-deg", 0.5},
    {"PFD bank", "PFD", "sphere", 2, "/orientation/roll-deg", 0.5},
    {"TRQ1 needle", "TRQ1", "needle", 0, "/engines/engine[0]/torque-pct", 1},
    {"TRQ2 needle", "TRQ2", "needle", 0, "/engines/engine[1]/torque-pct", 1},
    {"TGT1 needle", "TGT1", "needle", 0, "/engines/engine[0]/itt-degc", 3, tgt_dial},
    {"TGT2 needle", "TGT2", "needle", 0, "/engines/engine[1]/itt-degc", 3, tgt_dial},
    {"RPM1 needle", "RPM1", "needle", 0, "/engines/engine[0]/n1", 1},
    {"RPM2 needle", "RPM2", "needle", 0, "/engines/engine[1]/n1", 1},
    {"PROP1 needle", "PROP1", "needle", 0, "/engines/engine[0]/prop-rpm", 5},
    {"PROP2 needle", "PROP2", "needle", 0, "/engines/engine[1]/prop-rpm", 5},
};

int live(const std::string& module_path, const std::string& fg_home) {
  // Three ports in a row: the link's, FlightGear's input, and the copy's.
  int copy_socket = -1, port = 0;
  for (int p = 5720; p < 5900 && copy_socket < 0; p += 3) {
    int a = bind_udp(p), b = bind_udp(p + 1);
    if (a >= 0 && b >= 0) {
      copy_socket = bind_udp(p + 2);
      port = p;
    }
    if (a >= 0) ::close(a);
    if (b >= 0) ::close(b);
  }
  if (copy_socket < 0) throw HostError("no three free UDP ports from 5720 to 5900");
  Copy copy;
  copy.socket = copy_socket;

  const std::string copy_option = "--generic=socket,out,30,127.0.0.1," + std::to_string(port + 2) +
                                  ",udp,kalver-out";
  FlyPlan plan = plan_fly({"--aircraft", "kvtwin", "--headless", "--in-air", "--altitude", "5000",
                           "--speed", "160", "--heading", "45", "--port", std::to_string(port),
                           "--fg-home", fg_home, "--", copy_option},
                          module_path);

  Host host(module_path, false);
  enable_systems(host);
  for (const char* g : {"ALT", "ASI", "PFD", "TRQ1", "TRQ2", "TGT1", "TGT2", "RPM1", "RPM2", "PROP1",
                        "PROP2", "GEAR", "PWR"})
    host.install(g);
  ModuleNames names(host.module());
  FlightGearEndpoint at;
  at.port = static_cast<uint16_t>(port);
  FlightGearLink link(at, FlightGearAircraft::kvtwin);
  link.attach(host);
  native_clock_use_realtime(true);

  std::printf("FlightGear: %zu words, ports %d (out), %d (in), %d (the copy); its output in %s\n",
              plan.argv.size(), port, port + 1, port + 2, plan.log.c_str());
  auto started = Clock::now();
  FlightGearProcess fg(plan);
  Live l{host, link, fg, copy};
  auto since = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };

  // 1. Data, and FlightGear far enough on to take commands. A cold home
  // folder builds FlightGear's navigation cache first.
  bool data = l.frames_until(120, [&] {
    return link.has_data(host.clock_ms()) && link.commanding() && copy.newest() != nullptr;
  });
  check(data, fmt("data from FlightGear, commands taken, %.1f s after its start (at most 120)", since()));
  if (!data) {
    fg.stop();
    return 1;
  }

  // 2. The rate, over five seconds.
  uint64_t received0 = link.stats().received, applied0 = link.stats().applied, copy0 = copy.packets;
  auto t0 = Clock::now();
  l.frames_for(5);
  double window = std::chrono::duration<double>(Clock::now() - t0).count();
  double link_hz = double(link.stats().received - received0) / window;
  double applied_hz = double(link.stats().applied - applied0) / window;
  double copy_hz = double(copy.packets - copy0) / window;
  check(link_hz >= 15 && copy_hz >= 15,
        fmt("the stream: %.1f packets/s at the link (%.1f applied), %.1f at the copy; at least 15 of the 30 asked",
            link_hz, applied_hz, copy_hz));
  check(link.stats().bad == 0 && link.stats().foreign == 0,
        fmt("no bad (%.0f) nor foreign (%.0f) packets", double(link.stats().bad),
            double(link.stats().foreign)));

  // 3. The dials against the packet the link applied last, at ten frames a
  // third of a second apart; the worst difference counts.
  std::vector<double> worst(std::size(shown), 0.0);
  std::vector<std::string> seen(std::size(shown));
  int compared = 0;
  for (int n = 0; n < 10; ++n) {
    l.frames_for(0.33);
    const FlightGearSample* s = copy.at_elapsed(link.stats().elapsed_sec);
    if (s == nullptr) continue;
    ++compared;
    for (size_t i = 0; i < std::size(shown); ++i) {
      const Shown& d = shown[i];
      double fg_value = s->fields.at(need_field(d.property));
      double want = d.display ? d.display(fg_value) : fg_value;
      double got = element_value(host, names, d.gauge, d.element, d.axis);
      double diff = std::abs(got - want);
      if (d.period > 0) diff = std::min(diff, d.period - diff);
      if (diff >= worst[i]) {
        worst[i] = diff;
        seen[i] = fmt("%.2f shown for FlightGear's %.2f", got, fg_value);
      }
    }
  }
  check(compared >= 5, fmt("%.0f of 10 frames matched to the copy's packet", compared));
  for (size_t i = 0; i < std::size(shown); ++i)
    check(compared > 0 && worst[i] <= shown[i].tolerance,
          std::string(shown[i].what) + ": " + seen[i] +
              fmt(", worst difference %.2f (tolerance %.2f)", worst[i], shown[i].tolerance));
  // The altimeter's drums read the whole altitude, the needle only its hundreds.
  if (const FlightGearSample* s = copy.at_elapsed(link.stats().elapsed_sec)) {
    double fg_ft = s->fields[need_field("/instrumentation/altimeter/indicated-altitude-ft")];
    double host_ft = host.variables().get(tok_indicated_altitude_ft);
    check(std::abs(host_ft - fg_ft) <= 1,
          fmt("ALT drums: the altitude %.2f ft for FlightGear's %.2f", host_ft, fg_ft));
  }
  // The start asked for: in the air near 5000 ft (high enough for the minute
  // it flies on its own here) at about 160 kt, engines running.
  if (const FlightGearSample* s = copy.newest()) {
    double alt = s->fields[need_field("/instrumentation/altimeter/indicated-altitude-ft")];
    double kt = s->fields[need_field("/instrumentation/airspeed-indicator/indicated-speed-kt")];
    double trq1 = s->fields[need_field("/engines/engine[0]/torque-pct")];
    double trq2 = s->fields[need_field("/engines/engine[1]/torque-pct")];
    check(alt > 2500 && alt < 7500 && kt > 100 && kt < 240 && trq1 > 5 && trq2 > 5,
          fmt("flying as started: %.0f ft, %.0f kt, torque %.0f %% and %.0f %%", alt, kt, trq1, trq2));
  }

  // 4. The gear lever: each leg travels to the other end.
  size_t legs[3] = {need_field("/gear/gear[0]/position-norm"), need_field("/gear/gear[1]/position-norm"),
                    need_field("/gear/gear[2]/position-norm")};
  double from[3], seen_min[3], seen_max[3];
  bool between[3] = {false, false, false};  // seen in transit, not only at its ends
  for (int i = 0; i < 3; ++i) from[i] = seen_min[i] = seen_max[i] = copy.newest()->fields[legs[i]];
  bool down = from[0] > 0.5;
  // The GEAR gauge's lamps: green down and locked, the lever's red knob light
  // while a leg travels.
  auto lamps = [&] {
    return std::string(icon_drawn(host, names, "GEAR", "nose_lamp") ? "N" : "-") +
           (icon_drawn(host, names, "GEAR", "left_lamp") ? "L" : "-") +
           (icon_drawn(host, names, "GEAR", "right_lamp") ? "R" : "-");
  };
  std::string lamps_before = lamps();
  bool knob_lit = false;
  host.click("GEAR", rect_index(host, names, "GEAR", "lever"));
  auto lever_at = Clock::now();
  bool gear_ended = l.frames_until(30, [&] {
    bool all = true;
    for (int i = 0; i < 3; ++i) {
      double v = copy.newest()->fields[legs[i]];
      seen_min[i] = std::min(seen_min[i], v);
      seen_max[i] = std::max(seen_max[i], v);
      between[i] = between[i] || (v > 0.1 && v < 0.9);
      knob_lit = knob_lit || icon_drawn(host, names, "GEAR", "knob_light");
      all = all && (down ? v <= 0.01 : v >= 0.99);
    }
    return all;
  });
  double transit = std::chrono::duration<double>(Clock::now() - lever_at).count();
  bool travelled = true;
  for (int i = 0; i < 3; ++i)
    travelled = travelled && between[i] && seen_min[i] <= 0.01 && seen_max[i] >= 0.99;
  std::string legs_seen;
  for (int i = 0; i < 3; ++i)
    legs_seen += fmt(" %.2f..%.2f", seen_min[i], seen_max[i]);
  check(gear_ended && travelled,
        std::string("the GEAR lever moved FlightGear's gear ") + (down ? "up" : "down") +
            fmt(" in %.1f s: nose, left and right legs from %.2f, each seen in transit and over", transit,
                from[0]) +
            legs_seen);
  // The legs' state reaches the panel a frame after the packet: a few more.
  l.frames_for(0.2);
  std::string lamps_after = lamps();
  bool knob_after = icon_drawn(host, names, "GEAR", "knob_light");
  check(lamps_before == (down ? "NLR" : "---") && lamps_after == (down ? "---" : "NLR") && knob_lit &&
            !knob_after,
        "the GEAR gauge: its down lamps " + lamps_before + " before, " + lamps_after +
            " after; the knob light " + (knob_lit ? "lit" : "never lit") + " in transit, " +
            (knob_after ? "still lit" : "dark") + " at the end");

  // 5. The power levers: both throttles to where the click puts them.
  size_t throttle[2] = {need_field("/controls/engines/engine[0]/throttle"),
                        need_field("/controls/engines/engine[1]/throttle")};
  double before = copy.newest()->fields[throttle[0]];
  // The lever rectangle: full power 5 pixels or less from its top, idle at 61
  // or more, in between linear.
  int y = before > 0.6 ? 50 : 12;
  double want = std::clamp((61.0 - y) / 56.0, 0.0, 1.0);
  host.click("PWR", rect_index(host, names, "PWR", "power_levers"), 60, y);
  bool moved = l.frames_until(5, [&] {
    const FlightGearSample* s = copy.newest();
    return std::abs(s->fields[throttle[0]] - want) < 0.02 && std::abs(s->fields[throttle[1]] - want) < 0.02;
  });
  check(moved, fmt("the power levers set FlightGear's throttles from %.2f to %.2f and %.2f (clicked for %.2f)",
                   before, copy.newest()->fields[throttle[0]], copy.newest()->fields[throttle[1]], want));

  fg.stop();
  check(fg.exited(), fmt("FlightGear stopped by its process id %.0f, %.1f s after its start", fg.pid(), since()));
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fly_live_check MODULE.gau FG_HOME\n");
    return 2;
  }
  if (!have_fgfs()) {
    std::printf("skipped: FlightGear (fgfs) is not installed (tools/install-deps.sh installs it)\n");
    return 77;
  }
  try {
    int status = live(argv[1], argv[2]);
    std::printf("%s: %d failed\n", status == 0 ? "passed" : "failed", failures);
    return status;
  } catch (const std::exception& e) {
    std::printf("FAIL %s\n", e.what());
    return 1;
  }
}
