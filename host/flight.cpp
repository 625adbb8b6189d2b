// Flight files: parsed once into columns of samples and a list of clicks;
// played frame by frame on a host.
#include "host/flight.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "host/error.h"
#include "host/host.h"
#include "host/input_file.h"
#include "host/module.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/variables.h"

namespace {

// Cuts spaces, tabs and carriage returns from both ends, so a file with CRLF line ends reads like
// one with LF. A string of nothing else becomes empty; e is used only once b has been found.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) out.push_back(trim(cell));
  // getline() gives no last cell after a trailing comma: "5," yields just "5". The empty cell is
  // added here so that the count of cells matches the commas, which the exact counts of a click
  // row rely on.
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

bool ends_with(const std::string& s, const char* tail) {
  std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Flags (non-zero while true) hold their value until the next sample, as the
// integer tokens do: a light is on or off, never half on.
bool steps(const TokenInfo* info) {
  // A token the table does not know has no name or type to judge by, so its column is linear
  // unless the header forces ":step".
  if (info == nullptr) return false;
  if (info->integer) return true;
  std::string n = info->name;
  return n == "on_ground" || n == "gear_lever" || n == "marker_beacon" || ends_with(n, "_on") ||
         ends_with(n, "_open") || ends_with(n, "_set") || ends_with(n, "_engaged") ||
         ends_with(n, "_received");
}

[[noreturn]] void refuse(const std::string& path, int line, const std::string& what) {
  throw HostError(path + ":" + std::to_string(line) + ": " + what);
}

std::string quote(const std::string& s) { return s.empty() ? "an empty cell" : "\"" + s + "\""; }

// Reads one header cell: "tok_on_ground:linear" loses its suffix, then its "tok_" prefix, and is
// looked up as on_ground; ":linear" then overrides the step that steps() would choose. A number
// needs no entry in the table, a name does.
FlightColumn column_of(const std::string& cell, const std::string& path, int line) {
  FlightColumn c;
  c.header = cell;
  std::string name = cell;
  std::optional<bool> forced;
  if (size_t colon = cell.find(':'); colon != std::string::npos) {
    std::string how = cell.substr(colon + 1);
    if (how != "step" && how != "linear")
      refuse(path, line, "expected \":step\" or \":linear\" after a column's token, got " +
                             quote(cell));
    forced = how == "step";
    name = cell.substr(0, colon);
  }
  const TokenInfo* info = nullptr;
  if (is_name(name)) {
    info = find_token_named(name.rfind("tok_", 0) == 0 ? name.substr(4) : name);
    if (info == nullptr)
      refuse(path, line, "expected a host variable's token name (docs/host-variables.md), got " +
                             quote(name));
    c.token = info->token;
  } else {
    std::optional<uint64_t> n = parse_unsigned(name);
    // Tested before the cast, which would otherwise cut a larger number down to some other token's
    // value. Zero is refused as well.
    if (!n || *n == 0 || *n > 0xFFFFFFFFu)
      refuse(path, line, "expected a host variable's token (0x3c) or name (on_ground), got " +
                             quote(name));
    c.token = static_cast<uint32_t>(*n);
    info = find_token(c.token);
  }
  c.step = forced.value_or(steps(info));
  return c;
}

}  // namespace

std::optional<double> FlightColumn::at(double t) const {
  if (samples.empty()) return std::nullopt;
  if (t <= samples.front().t) return samples.front().v;
  if (t >= samples.back().t) return samples.back().v;
  // The last sample at or before t, and the one after it.
  auto after = std::upper_bound(samples.begin(), samples.end(), t,
                                [](double x, const Sample& s) { return x < s.t; });
  // t lies strictly between the first and last sample times here, so upper_bound() returns neither
  // begin() nor end() and both neighbours exist.
  const Sample& b = *(after - 1);
  const Sample& a = *after;
  if (step || a.t == b.t) return b.v;
  // With samples 10 at 1000 ms and 30 at 2000 ms, t = 1250 gives f = 0.25 and the value 15.
  double f = (t - b.t) / static_cast<double>(a.t - b.t);
  return b.v + (a.v - b.v) * f;
}

// Reads line by line: the first line that is neither blank nor a comment must be the header, and
// each later one is a click row or a sample row. Both kinds pass the same time check, so samples
// and clicks come out in time order, as FlightColumn::at() and clicks_up_to() need.
Flight parse_flight(const std::string& text, const std::string& path) {
  Flight f;
  f.path = path;
  std::istringstream in(without_bom(text));
  std::string raw;
  int line = 0;
  bool header = false, any_row = false;
  uint32_t last = 0;
  while (std::getline(in, raw)) {
    ++line;
    std::string l = trim(raw);
    if (l.empty() || l[0] == '#') continue;
    std::vector<std::string> cells = fields(l);
    if (!header) {
      if (cells[0] != "time_ms")
        refuse(path, line, "expected the header's first column \"time_ms\", got " + quote(cells[0]));
      for (size_t i = 1; i < cells.size(); ++i) {
        FlightColumn c = column_of(cells[i], path, line);
        // Compared by token, not by text, so a name and a number for the same variable, or one
        // name with different suffixes, count as a repeat. Two columns on one token would
        // overwrite each other at playback.
        for (const FlightColumn& o : f.columns)
          if (o.token == c.token)
            refuse(path, line, "expected each token once in the header, got " + quote(cells[i]) +
                                   " after " + quote(o.header));
        f.columns.push_back(std::move(c));
      }
      header = true;
      continue;
    }
    std::optional<uint64_t> t = parse_unsigned(cells[0]);
    if (!t || *t > 0xFFFFFFFFu)
      refuse(path, line, "expected a time in milliseconds (0 to 4294967295), got " + quote(cells[0]));
    const uint32_t ms = static_cast<uint32_t>(*t);
    if (any_row && ms < last)
      refuse(path, line, "expected a time at or after the row before's " + std::to_string(last) +
                             " ms, got " + cells[0]);
    if (!any_row) f.first_ms = ms;
    any_row = true;
    last = ms;
    f.last_ms = ms;
    // The word is looked for before the other cells are read as numbers, since a click row's cells
    // do not follow the header's columns.
    if (cells.size() > 1 && cells[1] == "click") {
      if (cells.size() != 4 && cells.size() != 6)
        refuse(path, line, "expected a click row TIME,click,GAUGE,RECT[,X,Y], got " +
                               std::to_string(cells.size()) + " cells");
      FlightClick c;
      c.t = ms;
      c.gauge = cells[2];
      c.rect = cells[3];
      c.line = line;
      if (c.gauge.empty()) refuse(path, line, "expected a gauge name, got an empty cell");
      if (!is_name(c.rect) && !parse_unsigned(c.rect))
        refuse(path, line, "expected a child rectangle index or name, got " + quote(c.rect));
      if (cells.size() == 6) {
        for (int i = 0; i < 2; ++i) {
          std::optional<uint64_t> v = parse_unsigned(cells[4 + i]);
          if (!v || *v > 100000)
            refuse(path, line, std::string("expected a point's ") + (i ? "y" : "x") +
                                   " in the rectangle's box, got " + quote(cells[4 + i]));
          (i ? c.y : c.x) = static_cast<int32_t>(*v);
        }
      }
      f.clicks.push_back(std::move(c));
      continue;
    }
    if (cells.size() > f.columns.size() + 1)
      refuse(path, line, "expected at most " + std::to_string(f.columns.size() + 1) +
                             " cells as the header has, got " + std::to_string(cells.size()));
    for (size_t i = 1; i < cells.size(); ++i) {
      // No sample is stored for an empty cell, so a linear column runs straight across the gap: 10
      // at 0 ms, empty at 1000 and 30 at 2000 give 20 at 1000.
      if (cells[i].empty()) continue;
      std::optional<double> v = parse_double(cells[i]);
      if (!v)
        refuse(path, line, "expected a number or an empty cell under " +
                               quote(f.columns[i - 1].header) + ", got " + quote(cells[i]));
      f.columns[i - 1].samples.push_back({ms, *v});
    }
  }
  if (!header) refuse(path, line, "expected a header \"time_ms,TOKEN,...\", got the end of the file");
  return f;
}

Flight load_flight(const std::string& path) {
  return parse_flight(read_input_file(path, "cannot read the flight file", flight_file_ceiling),
                      path);
}

void check_flight(const Flight& f, const LoadedModule& module) {
  ModuleNames names(module);
  for (const FlightClick& c : f.clicks) {
    GaugeHeader* g = module.find_gauge(c.gauge);
    // where() leaves by the exception refuse() throws, so the code after each check can count on g
    // and index being valid.
    auto where = [&](const std::string& what) { refuse(f.path, c.line, what); };
    if (g == nullptr) where("expected a gauge of the catalogue, got " + quote(c.gauge));
    auto rects = child_rects(g);
    std::optional<size_t> index;
    if (is_name(c.rect)) {
      index = names.rect_index(g, c.rect);
      if (!index || *index >= rects.size())
        where("expected a child rectangle name of " + c.gauge + " (panelhost tree " + c.gauge +
              " lists them), got " + quote(c.rect));
    } else {
      index = parse_unsigned(c.rect);
      if (*index >= rects.size())
        where("expected a child rectangle of " + c.gauge + " (it has " +
              std::to_string(rects.size()) + "), got " + quote(c.rect));
    }
    const MouseRect* m = rects[*index];
    // The box's far edges are exclusive: in a 20 by 10 box, x runs to 19 and y to 9.
    // parse_flight() lets no negative value in, so the upper bounds are enough.
    if (c.x >= m->w || c.y >= m->h)
      where("expected a point inside the " + std::to_string(m->w) + " by " +
            std::to_string(m->h) + " box of " + c.gauge + " rectangle " + c.rect + ", got " +
            std::to_string(c.x) + " " + std::to_string(c.y));
  }
}

FlightPlayer::FlightPlayer(Host& host, const Flight& flight) : host_(host), flight_(flight) {}

// last_set_ is emptied so that set_variables() sets each column that has samples, whatever was set
// before. The clicks come first, so where a click and a column touch the same variable, the
// flight's value at `from` stands.
void FlightPlayer::start(uint32_t from) {
  next_click_ = 0;
  last_set_.assign(flight_.columns.size(), std::nullopt);
  now_ = from;
  started_ = true;
  clicks_up_to(from, false);
  set_variables(from);
}

void FlightPlayer::seek(uint32_t t) {
  if (!started_) {
    start(t);
    return;
  }
  // Going back is ignored, as clicks already made cannot be taken back. At t equal to now_ there
  // is nothing to skip.
  if (t <= now_) return;
  clicks_up_to(t, false);
  move_clock_to(t);
  set_variables(t);
}

// The clock moves first so that the clicks and the frame happen at the reading for t. Clicks at
// exactly t are included here, while start() and seek() leave them out, so a jump to 500 followed
// by frame_at(500) makes a click of 500 once, in the frame.
void FlightPlayer::frame_at(uint32_t t) {
  if (!started_) start(t);
  if (t < now_) t = now_;
  move_clock_to(t);
  clicks_up_to(t, true);
  set_variables(t);
  host_.frame();
}

void FlightPlayer::apply(uint32_t t) {
  if (!started_) start(t);
  if (t < now_) t = now_;
  now_ = t;
  clicks_up_to(t, true);
  set_variables(t);
}

void FlightPlayer::move_clock_to(uint32_t t) {
  if (t > now_) host_.advance_clock(t - now_);
  now_ = t;
}

void FlightPlayer::clicks_up_to(uint32_t t, bool inclusive) {
  ModuleNames names(host_.module());
  while (next_click_ < flight_.clicks.size()) {
    const FlightClick& c = flight_.clicks[next_click_];
    if (inclusive ? c.t > t : c.t >= t) break;
    // Advanced before the click is made, so a row that throws or is passed over is not met again
    // by the next call.
    ++next_click_;
    InstalledGauge* g = host_.installed(c.gauge);
    if (g == nullptr) {
      ++passed_over_;
      continue;
    }
    std::optional<uint64_t> index = is_name(c.rect)
                                        ? std::optional<uint64_t>(names.rect_index(g->header, c.rect))
                                        : parse_unsigned(c.rect);
    if (!index) throw HostError(flight_.path + ":" + std::to_string(c.line) + ": " + c.gauge +
                                " has no child rectangle \"" + c.rect + "\"");
    host_.click(c.gauge, static_cast<int>(*index), c.x, c.y);
  }
}

void FlightPlayer::set_variables(uint32_t t) {
  last_set_.resize(flight_.columns.size());
  for (size_t i = 0; i < flight_.columns.size(); ++i) {
    const FlightColumn& c = flight_.columns[i];
    std::optional<double> v = c.at(t);
    if (!v) continue;
    // NaN never equals itself: compared by its bits' meaning instead.
    const bool same = last_set_[i] && (*last_set_[i] == *v || (std::isnan(*last_set_[i]) && std::isnan(*v)));
    if (same) continue;
    host_.variables().set(c.token, *v);
    last_set_[i] = v;
  }
}
