// flightgen: a flight file (docs/host-systems.md, "Flight files") made from a
// flight plan (share/flight/demo.plan says how one is written): the crew's
// clicks, the host variables the plan sets and ramps, and what follows from
// the aircraft's path (vertical speed, pitch, bank, ground speed), sampled
// once a second.
//
//   flightgen PLAN.plan OUT.csv
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Sample {
  long ms;
  double v;
};

struct Column {
  std::vector<Sample> samples;
  double value_at(long ms) const {
    if (samples.empty()) return 0;
    if (ms <= samples.front().ms) return samples.front().v;
    for (size_t i = 1; i < samples.size(); ++i) {
      if (ms < samples[i].ms) {
        const Sample& a = samples[i - 1];
        const Sample& b = samples[i];
        return a.v + (b.v - a.v) * static_cast<double>(ms - a.ms) / static_cast<double>(b.ms - a.ms);
      }
    }
    return samples.back().v;
  }
};

struct Click {
  long ms;
  std::string text;  // "click,GAUGE,RECT[,X,Y]"
};

// A plan quantity in the crew's units, and the host variables it drives with
// each one's scale and offset: host = (value + offset) * scale.
struct Unit {
  const char* name;
  struct Target {
    const char* token;
    double scale, offset;
  } targets[3];
};
constexpr double ft_to_m = 0.3048;
constexpr double flap_raw_per_deg = 16384.0 / 35.0;
constexpr double gear_down_raw = 16383.0;
constexpr Unit units[] = {
    {"alt_ft", {{"indicated_altitude_ft", 1, 0}, {"altitude_m", ft_to_m, 0}, {nullptr, 0, 0}}},
    {"ias_kt", {{"indicated_airspeed_kt", 1, 0}, {nullptr, 0, 0}}},
    {"hdg_deg", {{"heading_deg", 1, 0}, {"tooltip_heading_deg", 1, 0}, {nullptr, 0, 0}}},
    {"gear", {{"nose_gear_raw", gear_down_raw, 0}, {"left_gear_raw", gear_down_raw, 0},
              {"right_gear_raw", gear_down_raw, 0}}},
    {"flaps_deg", {{"flap_position_raw", flap_raw_per_deg, 0},
                   {"flap_extension_raw", flap_raw_per_deg, 0},
                   {"flap_handle_raw", flap_raw_per_deg, 0}}},
    // As the dial reads it: the dial shows 0.88 of the host's Celsius.
    {"tgt1_c", {{"engine1_turbine_temp_rankine", 1.8 / 0.88, 273.15 * 0.88}, {nullptr, 0, 0}}},
    {"tgt2_c", {{"engine2_turbine_temp_rankine", 1.8 / 0.88, 273.15 * 0.88}, {nullptr, 0, 0}}},
    {"prop1_rpm", {{"engine1_prop_rpm_raw", 1.0 / 13, 0}, {nullptr, 0, 0}}},
    {"prop2_rpm", {{"engine2_prop_rpm_raw", 1.0 / 13, 0}, {nullptr, 0, 0}}},
    {"torque1_pct", {{"engine1_torque_raw", 90, 0}, {nullptr, 0, 0}}},
    {"torque2_pct", {{"engine2_torque_raw", 90, 0}, {nullptr, 0, 0}}},
    {"oil1_c", {{"engine1_oil_temp_raw", 16382.0 / 140, 0}, {nullptr, 0, 0}}},
    {"oil2_c", {{"engine2_oil_temp_raw", 16382.0 / 140, 0}, {nullptr, 0, 0}}},
    {"oilp1_psi", {{"engine1_oil_press_raw", 16382.0 / 55, 0}, {nullptr, 0, 0}}},
    {"oilp2_psi", {{"engine2_oil_press_raw", 16382.0 / 55, 0}, {nullptr, 0, 0}}},
    {"fuel1_lb", {{"engine1_fuel_quantity_raw", 1 / 6.69922, 0}, {nullptr, 0, 0}}},
    {"fuel2_lb", {{"engine2_fuel_quantity_raw", 1 / 6.69922, 0}, {nullptr, 0, 0}}},
};

const Unit* find_unit(const std::string& name) {
  for (const Unit& u : units)
    if (name == u.name) return &u;
  return nullptr;
}

class Plan {
 public:
  std::map<std::string, Column> columns;
  std::vector<std::string> order;  // columns in first-use order
  std::vector<Click> clicks;
  long end_ms = 0;

  Column& column(const std::string& token) {
    if (!columns.count(token)) order.push_back(token);
    return columns[token];
  }
  double current(const std::string& token, long ms) {
    Column& c = column(token);
    return c.value_at(ms);
  }
  // The variable holds its value up to `ms`, then moves to `value` over
  // `over_ms` (at once for 0).
  void move(const std::string& token, double value, long ms, long over_ms) {
    Column& c = column(token);
    double was = c.value_at(ms);
    if (!c.samples.empty() && c.samples.back().ms > ms) {
      // A later move already made: this one starts where that one stands.
      c.samples.erase(std::remove_if(c.samples.begin(), c.samples.end(),
                                     [&](const Sample& s) { return s.ms > ms; }),
                      c.samples.end());
    }
    c.samples.push_back({ms, was});
    c.samples.push_back({ms + over_ms, value});
    end_ms = std::max(end_ms, ms + over_ms);
  }
  void move_unit(const std::string& name, double value, long ms, long over_ms) {
    if (const Unit* u = find_unit(name)) {
      for (const Unit::Target& t : u->targets)
        if (t.token != nullptr) move(t.token, (value + t.offset) * t.scale, ms, over_ms);
      return;
    }
    move(name, value, ms, over_ms);
  }
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  std::fprintf(stderr, "flightgen: %s:%d: %s\n", file.c_str(), line, what.c_str());
  std::exit(2);
}

// "12:30" (minutes and seconds), "1:02:30", or seconds "750".
long parse_time(const std::string& s, const std::string& file, int line) {
  long total = 0;
  std::stringstream in(s);
  std::string part;
  int parts = 0;
  while (std::getline(in, part, ':')) {
    char* end = nullptr;
    double v = std::strtod(part.c_str(), &end);
    if (part.empty() || *end != '\0' || v < 0) fail(file, line, "expected a time M:SS, got \"" + s + "\"");
    total = total * 60 + static_cast<long>(std::lround(v * 1000));
    ++parts;
  }
  return total;
}

double number(const std::string& s, const std::string& file, int line) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0') fail(file, line, "expected a number, got \"" + s + "\"");
  return v;
}

// What follows from the path, once a second: vertical speed and pitch from
// the altitude's slope, bank from the heading's rate of turn, ground speed
// from the airspeed (true airspeed rising 2 percent a thousand feet).
void derive(Plan& p) {
  constexpr double g = 9.80665, kt_to_mps = 0.514444, fpm_per_vs_raw = 0.76884375;
  Column alt = p.columns["indicated_altitude_ft"];
  Column ias = p.columns["indicated_airspeed_kt"];
  Column hdg = p.columns["heading_deg"];
  Column ground = p.columns["on_ground"];
  const std::vector<std::string> derived = {"vertical_speed_raw", "pitch_deg", "standby_pitch_deg",
                                            "bank_deg",           "bank_360_deg", "ground_speed_mps"};
  for (const std::string& d : derived) p.column(d).samples.clear();
  for (long ms = 0; ms <= p.end_ms; ms += 1000) {
    // Slopes over four seconds around the moment, for smooth changes.
    const long a = std::max(0L, ms - 2000), b = ms + 2000;
    const double dt = static_cast<double>(b - a) / 1000.0;
    const double fpm = (alt.value_at(b) - alt.value_at(a)) / dt * 60.0;
    const double kt = ias.value_at(ms);
    const double tas_mps = kt * kt_to_mps * (1 + 0.02 * alt.value_at(ms) / 1000.0);
    const bool on_ground = ground.value_at(ms) != 0;
    double turn_rate = (hdg.value_at(b) - hdg.value_at(a)) / dt * M_PI / 180.0;  // rad/s
    double bank = on_ground || tas_mps < 1 ? 0 : std::atan(turn_rate * tas_mps / g) * 180.0 / M_PI;
    bank = std::clamp(bank, -30.0, 30.0);
    // Flight-path angle plus a few degrees of attack, more when slow.
    double pitch = 0;
    if (!on_ground && tas_mps > 1) {
      double path = std::atan((fpm * ft_to_m / 60.0) / tas_mps) * 180.0 / M_PI;
      pitch = path + std::clamp(2.0 + (160.0 - kt) / 25.0, 1.0, 6.0);
    }
    p.column("vertical_speed_raw").samples.push_back({ms, fpm / fpm_per_vs_raw});
    p.column("pitch_deg").samples.push_back({ms, pitch});
    p.column("standby_pitch_deg").samples.push_back({ms, pitch});
    p.column("bank_deg").samples.push_back({ms, bank});
    p.column("bank_360_deg").samples.push_back({ms, bank < 0 ? bank + 360 : bank});
    p.column("ground_speed_mps").samples.push_back({ms, on_ground ? kt * kt_to_mps : tas_mps});
  }
}

std::string format(double v) {
  char b[32];
  if (v == std::floor(v) && std::fabs(v) < 1e9)
    std::snprintf(b, sizeof b, "%.0f", v);
  else
    std::snprintf(b, sizeof b, "%.3f", v);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("usage: flightgen PLAN.plan OUT.csv\n"
                "Makes a flight file from a flight plan (share/flight/demo.plan tells the format).\n");
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: flightgen PLAN.plan OUT.csv\n");
    return 2;
  }
  const std::string file = argv[1];
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "flightgen: cannot read %s\n", file.c_str());
    return 2;
  }
  Plan plan;
  long now = 0;
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    if (cmd == "at") {
      if (w.size() != 2) fail(file, line, "expected at M:SS");
      long t = parse_time(w[1], file, line);
      if (t < now) fail(file, line, "expected a time at or after the one before");
      now = t;
      plan.end_ms = std::max(plan.end_ms, now);
    } else if (cmd == "click") {
      if (w.size() != 3 && w.size() != 5) fail(file, line, "expected click GAUGE RECT [X Y]");
      std::string text = "click," + w[1] + "," + w[2];
      if (w.size() == 5) text += "," + w[3] + "," + w[4];
      plan.clicks.push_back({now, text});
    } else if (cmd == "set" || cmd == "ramp") {
      // set NAME VALUE [NAME VALUE...]; ramp NAME VALUE [NAME VALUE...] over S
      long over = 0;
      size_t end = w.size();
      if (cmd == "ramp") {
        if (w.size() < 5 || w[w.size() - 2] != "over")
          fail(file, line, "expected ramp NAME VALUE... over SECONDS");
        over = static_cast<long>(std::lround(number(w.back(), file, line) * 1000));
        end = w.size() - 2;
      }
      if (end < 3 || (end - 1) % 2 != 0) fail(file, line, "expected NAME VALUE pairs");
      for (size_t i = 1; i + 1 < end + 1 && i < end; i += 2)
        plan.move_unit(w[i], number(w[i + 1], file, line), now, over);
    } else {
      fail(file, line, "expected at, click, set or ramp, got \"" + cmd + "\"");
    }
  }
  derive(plan);

  // Rows: every time a column has a sample or a click is made, in order.
  std::map<long, std::map<std::string, std::vector<double>>> rows;
  for (const auto& [token, c] : plan.columns)
    for (const Sample& s : c.samples) rows[s.ms][token].push_back(s.v);
  std::multimap<long, std::string> clicks;
  for (const Click& c : plan.clicks) {
    clicks.emplace(c.ms, c.text);
    rows[c.ms];
  }
  std::ofstream out(argv[2]);
  out << "# The demo flight, made by tools/flightgen from " << file.substr(file.find_last_of('/') + 1)
      << " (do not edit: edit the plan).\n";
  out << "time_ms";
  for (const std::string& t : plan.order) out << "," << t;
  out << "\n";
  for (const auto& [ms, cells] : rows) {
    // A column with two samples at one moment (a jump) takes two rows.
    size_t depth = 1;
    for (const auto& [t, v] : cells) depth = std::max(depth, v.size());
    for (size_t k = 0; k < depth; ++k) {
      bool any = false;
      std::string row = std::to_string(ms);
      for (const std::string& t : plan.order) {
        row += ",";
        auto it = cells.find(t);
        if (it != cells.end() && k < it->second.size()) {
          row += format(it->second[k]);
          any = true;
        }
      }
      if (any) out << row << "\n";
    }
    auto [a, b] = clicks.equal_range(ms);
    for (auto it = a; it != b; ++it) out << ms << "," << it->second << "\n";
  }
  if (!out.flush()) {
    std::fprintf(stderr, "flightgen: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
