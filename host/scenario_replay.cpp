// The scenario command `replay FILE.csv [from MS] [to MS] [every MS]`: plays
// a flight file on the host (host/flight.h), one frame every MS of flight
// time (50 by default), from `from` (the flight's first row) through `to`
// (its last row).
#include <memory>

#include "host/error.h"
#include "host/flight.h"
#include "host/host.h"
#include "host/module.h"
#include "host/scenario.h"

Step parse_replay(Words& w) {
  std::string file = w.word("a flight file FILE.csv");
  std::optional<uint32_t> from, to;
  uint32_t every = 50;
  while (!w.at_end()) {
    if (w.accept("from")) {
      from = w.u32("a flight time in milliseconds");
    } else if (w.accept("to")) {
      to = w.u32("a flight time in milliseconds");
    } else if (w.accept("every")) {
      every = static_cast<uint32_t>(w.unsigned_int("milliseconds between frames, 1 to 60000", 60000));
      if (every == 0) throw ScenarioError("expected milliseconds between frames, 1 to 60000, got \"0\"");
    } else {
      w.fail("\"from MS\", \"to MS\" or \"every MS\"");
    }
  }
  w.end();
  std::shared_ptr<const Flight> flight;
  try {
    flight = std::make_shared<const Flight>(load_flight(file));
  } catch (const HostError& e) {
    throw ScenarioError(e.what());
  }
  const uint32_t a = from.value_or(flight->first_ms), b = to.value_or(flight->last_ms);
  if (b < a)
    throw ScenarioError("expected \"to\" at or after " + std::to_string(a) + " ms, got " +
                        std::to_string(b));
  return {[flight](ScenarioCheck& c) {
            try {
              check_flight(*flight, c.module());
            } catch (const HostError& e) {
              throw ScenarioError(e.what());
            }
          },
          [flight, a, b, every](ScenarioRun& r) {
            FlightPlayer player(r.host(), *flight);
            player.start(a);
            for (uint64_t t = a; t <= b; t += every) {
              player.frame_at(static_cast<uint32_t>(t));
              if (r.on_frame) r.on_frame();
            }
          }};
}
