// The trace: JSON lines, one per frame with every element's values, one per
// key event, sound event, host variable set and mouse call, in the order
// they happened (docs/scenarios.md describes the lines). `panelhost run`
// and `panelhost view` write the same lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

class ScenarioRun;

class Trace {
 public:
  // Throws HostError naming the file when it cannot be written.
  explicit Trace(const std::string& path);

  void start_file();
  // The sound log forgot what every reader had passed: the trace had taken
  // all of it, and its place is the log's end.
  void sounds_forgotten(ScenarioRun& r);
  // The same for the key log.
  void keys_forgotten(ScenarioRun& r);
  // Key and sound events since the last call.
  void events(ScenarioRun& r);
  // A host variable set (a `var` line, the view's side panel).
  void var(ScenarioRun& r, uint32_t token, double value);
  void frame(ScenarioRun& r);
  // A child rectangle pressed with the mouse: its gauge, its index in list
  // order, the point of its box and the mouse flags handed over (or the key
  // event it sends).
  void mouse(ScenarioRun& r, const std::string& gauge, int rect, int32_t x, int32_t y,
             uint32_t flags, uint32_t key_event);
  // Every write is checked: a trace that cannot be written whole stops the
  // run with the reason.
  void flush();

 private:
  std::string head(ScenarioRun& r, const char* type);
  std::string head(ScenarioRun& r, const char* type, uint32_t clock_ms);
  void check();
  [[noreturn]] void fail();

  std::string path_;
  std::ofstream out_;
  size_t keys_ = 0;
  size_t sounds_ = 0;
};
