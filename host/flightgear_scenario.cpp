// The scenario command `flightgear wait`: a scenario run with --flightgear
// waits, in real time and within a bound, for the live link's data.
#include <chrono>
#include <cstdio>
#include <thread>

#include "host/error.h"
#include "host/flightgear_link.h"
#include "host/flightgear_table.h"
#include "host/scenario.h"
#include "host/variables.h"

namespace {

// Turns the scenario line into a step that polls the live link until its condition holds or the
// time is up. Parsing settles the condition, the variable and the threshold, and rejects a
// variable that no output row writes, so a mistyped name shows when the line is read. The step
// carries copies of these values, drives the link itself in a loop, and ends in one expectation
// that reports the packet counts when it fails.
enum class Until { data, commands, above, below };

std::string counts(const FlightGearStats& s) {
  // Five 64-bit counts of at most 20 digits and 80 characters of text make 180, so 200 bytes hold
  // the longest result with its terminator.
  char b[200];
  std::snprintf(b, sizeof b,
                "%llu datagrams read, %llu written, %llu before the flight model, %llu bad, "
                "%llu from another address",
                static_cast<unsigned long long>(s.received), static_cast<unsigned long long>(s.applied),
                static_cast<unsigned long long>(s.before_fdm), static_cast<unsigned long long>(s.bad),
                static_cast<unsigned long long>(s.foreign));
  return b;
}

}  // namespace

Step parse_flightgear(Words& w) {
  w.keyword("wait");
  const uint32_t ms = static_cast<uint32_t>(
      w.unsigned_int("milliseconds of real time to wait at most, 0 to 600000", 600000));
  Until until = Until::data;
  uint32_t token = 0;
  std::string token_text;
  double value = 0;
  if (w.accept("commands")) {
    until = Until::commands;
  } else if (w.accept("until")) {
    constexpr const char* what = "a host variable's name (left_gear_raw) or token (0x14d)";
    if (!w.at_end() && is_name(w.peek())) {
      token_text = w.word(what);
      // The name is looked up without its tok_ prefix, so tok_left_gear_raw and left_gear_raw find
      // the same variable.
      const TokenInfo* t =
          find_token_named(token_text.rfind("tok_", 0) == 0 ? token_text.substr(4) : token_text);
      if (t == nullptr) w.fail(what);
      token = t->token;
    } else {
      token = w.u32(what);
      char b[16];
      std::snprintf(b, sizeof b, "0x%x", token);
      token_text = b;
    }
    // A variable the link never writes would never pass.
    bool written = false;
    for (const FgOutRow& row : flightgear_out_rows()) written = written || row.token == token;
    if (!written)
      throw ScenarioError("expected a host variable FlightGear's output writes (docs/flightgear.md "
                          "lists them), got \"" + token_text + "\"");
    if (w.accept("above"))
      until = Until::above;
    else if (w.accept("below"))
      until = Until::below;
    else
      w.fail("\"above\" or \"below\"");
    value = w.number("a value");
  } else if (!w.at_end()) {
    w.fail("\"commands\", \"until\" or the end of the line");
  }
  w.end();
  // The step runs after this function has returned, so the lambda takes copies of the parsed
  // values; a reference to a local here would dangle.
  return {nullptr, [=](ScenarioRun& r) {
            // The cast yields null both for a host without a feed and for a feed of another kind,
            // so one test covers the two.
            auto* link = dynamic_cast<FlightGearLink*>(r.host().feed());
            if (link == nullptr)
              throw HostError("no FlightGear link: run with --flightgear [HOST:]PORT");
            VariableStore& v = r.host().variables();
            // The count at the step's start is the baseline: a packet applied earlier does not
            // satisfy the wait, even if the variable already lies beyond the threshold.
            const uint64_t applied = link->stats().applied;
            auto met = [&] {
              switch (until) {
                case Until::data: return link->stats().applied > applied;
                case Until::commands: return link->commanding();
                case Until::above: return link->stats().applied > applied && v.get(token) > value;
                case Until::below: return link->stats().applied > applied && v.get(token) < value;
              }
              return false;
            };
            // The link runs as at a frame, without the gauges: packets are
            // written, commands sent. The host clock stands still.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
            bool ok = false;
            while (true) {
              link->run(v, r.host().clock_ms());
              // The condition is tested before the deadline, so a wait of 0 ms still gets one run
              // of the link, and a packet taken in the last pass counts.
              if ((ok = met())) break;
              if (std::chrono::steady_clock::now() >= end) break;
              std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            std::string seen;
            if (!ok) {
              seen = "not in " + std::to_string(ms) + " ms: " + counts(link->stats());
              if (until == Until::above || until == Until::below) {
                char b[64];
                std::snprintf(b, sizeof b, "; %s is %.10g", token_text.c_str(), v.get(token));
                seen += b;
              }
              if (!link->stats().last_bad.empty()) seen += "; the last bad one: " + link->stats().last_bad;
            }
            r.expect(ok, seen);
          }};
}
