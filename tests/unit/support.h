// Plumbing the unit tests share: running panelhost as a user does, a
// recording host for the module's static library, and every element of a
// gauge in drawing order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frame/records.h"

// `panelhost ARGS` run by the shell in the simulator's folder, stopped after
// two minutes (status 124): the exit status (-1 when it did not exit) and
// what it wrote to each stream. `shell_prefix` runs in the same shell first
// (a trap, a ulimit).
struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};
CliResult panelhost(const std::string& args, const std::string& shell_prefix = "");

// A shell command run to its end: its exit status (-1 when it did not exit)
// and what it wrote on standard output (`err` stays empty: the command sends
// its error output where it says, "2>&1" say).
CliResult run_shell(const std::string& command);

// Bad command lines as every verb must meet them: for each row, exit status 2
// and one line on the error output that holds `says`.
struct CliRefusal {
  std::string args;
  std::string says;
};
void expect_refusals(const std::vector<CliRefusal>& rows);

// The panel services of the module linked into the tests, answered here while
// one of these lives: key events, registered and refreshed slots and list
// calls are recorded in order, and a slot, when registered or refreshed, reads
// `values[token]` (0 when unset).
class RecordingHost {
 public:
  struct ListCall {
    int slot;  // 24..31
    Element* element;
    uint32_t value;
  };

  RecordingHost();
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // Forgets what was recorded; the values stay.
  void clear();

  std::map<uint32_t, double> values;
  std::vector<std::pair<uint32_t, int32_t>> keys;
  std::vector<uint32_t> registered;
  std::vector<uint32_t> refreshed;
  std::vector<ListCall> list_calls;

 private:
  HostPanelTable table_{};
};

// Every element of a gauge in drawing order: each root, then its child list
// depth first. An element's index here is its number in the scenario
// language (GAUGE#N).
std::vector<Element*> gauge_elements(const GaugeHeader& g);
