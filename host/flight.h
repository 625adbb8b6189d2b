// A flight file: host variables over time, and the crew's clicks, as CSV
// (docs/host-systems.md, "Flight files"). FlightPlayer plays one on a host:
// at each frame the variables take the flight's values at that moment (linear
// between a column's samples, a step for flags and integer tokens) and the
// clicks due since the last frame are made, so the panel's own logic runs them.
// A variable is set when the flight's value for it moves (and at the start):
// while the flight holds it, the host's systems model may move it.
//
//   Flight f = load_flight("share/flight/demo.csv");
//   FlightPlayer p(host, f);
//   p.start(0);
//   for (uint32_t t = 0; t <= f.end_ms(); t += 50) p.frame_at(t);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Host;
class LoadedModule;

struct FlightColumn {
  uint32_t token = 0;
  std::string header;  // as written
  bool step = false;   // holds each sample until the next (flags, integer tokens, ":step")
  struct Sample {
    uint32_t t;
    double v;
  };
  std::vector<Sample> samples;  // in time order

  // The column's value at flight time t: its first sample's before it, its
  // last's after it. None for a column without samples.
  std::optional<double> at(double t) const;
};

struct FlightClick {
  uint32_t t = 0;
  std::string gauge;
  std::string rect;  // as written: an index or a name
  int32_t x = 0, y = 0;
  int line = 0;
};

struct Flight {
  std::string path;
  std::vector<FlightColumn> columns;
  std::vector<FlightClick> clicks;  // in time order (file order at equal times)
  uint32_t first_ms = 0, last_ms = 0;  // of all rows

  uint32_t end_ms() const { return last_ms; }
};

// The most rows and the largest file a flight may be.
inline constexpr uint64_t flight_file_ceiling = 64 * 1024 * 1024;

// Parses a flight; throws HostError "PATH:LINE: expected ..., got ..." for a
// malformed line.
Flight parse_flight(const std::string& text, const std::string& path);
Flight load_flight(const std::string& path);

// Checks the click rows against the module's records: each gauge is in the
// catalogue and has the rectangle named. Throws HostError "PATH:LINE: ...".
void check_flight(const Flight& f, const LoadedModule& module);

class FlightPlayer {
 public:
  // Plays on the host as it stands: its clock at start() is the flight's time
  // there, and moves on with the flight's time.
  FlightPlayer(Host& host, const Flight& flight);

  // Takes the flight up at flight time `from`: the clicks of the rows before
  // it are made at once, in order, and the variables take their values at
  // `from`. The host clock stays where it is and maps to `from`.
  void start(uint32_t from);
  // Jumps forward to flight time t (t at or after the last frame): the
  // clicks of the rows before t are made at once and the clock moves on by
  // the time skipped; no frame runs.
  void seek(uint32_t t);
  // One frame at flight time t (at or after the last): the clock moves to its
  // reading for t, the clicks due up to t are made, the variables take their
  // values at t, and the host runs a frame.
  void frame_at(uint32_t t);
  // For a host on its own clock (the view): the clicks due up to flight time
  // t (at or after the last) are made and the variables take their values at
  // t; neither the clock nor a frame is run.
  void apply(uint32_t t);

  uint32_t now() const { return now_; }
  // Clicks on gauges the host has not installed: passed over, counted.
  uint64_t clicks_passed_over() const { return passed_over_; }

 private:
  void clicks_up_to(uint32_t t, bool inclusive);
  void set_variables(uint32_t t);
  void move_clock_to(uint32_t t);

  Host& host_;
  const Flight& flight_;
  size_t next_click_ = 0;
  uint32_t now_ = 0;
  bool started_ = false;
  uint64_t passed_over_ = 0;
  // What the player last set of each column: a column is set again only when
  // the flight's value moves, so that between its changes the host's systems
  // model (or a scenario's var) may move the variable.
  std::vector<std::optional<double>> last_set_;
};
