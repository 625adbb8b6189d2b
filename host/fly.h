// panelhost fly (docs/flightgear.md): FlightGear started with our aircraft
// and protocols, and the panel connected to it. The plan and the process are
// the verb's pieces, also used by the live test (tests/flightgear/), which
// starts FlightGear exactly as the verb does:
//
//   FlyPlan plan = plan_fly({"--headless", "--in-air", "--port", "5710"}, module_path);
//   FlightGearProcess fg(plan);   // throws HostError when it cannot start
//   ...                           // the link on 127.0.0.1:5710
//   fg.stop();                    // SIGTERM, SIGKILL after a bound, reaped
#pragma once

#include "host/cli.h"

int cmd_fly(Args args);

#ifndef _WIN32

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What panelhost fly starts: FlightGear's program, arguments and
// environment, and where its home folder and output log are.
struct FlyPlan {
  ParsedArgs options;            // fly's own words, read
  std::string aircraft;          // kvtwin or c172p
  std::string airport;           // its ICAO code
  std::filesystem::path share;   // the folder holding Protocol/, Aircraft/, fgfs-headless.xml
  int port = 5700;               // FlightGear sends to port, listens on port + 1
  std::string home;              // FG_HOME
  std::string log;               // FlightGear's standard output and error
  std::vector<std::string> argv; // the program first
  std::vector<std::string> env;  // NAME=VALUE, set over the present environment
};

// FlightGear's program as fly finds it: the first executable fgfs on PATH,
// then in /usr/games; empty when there is none.
std::string installed_fgfs();

// Reads fly's words (its options, then "--" and FlightGear's own words) as
// the verb does. Throws HostError for a bad option, a missing FlightGear or
// missing protocol files.
FlyPlan plan_fly(const Args& words, const std::string& module_path);

// One FlightGear: started at construction (fork and execve of the plan's
// argument array, in a process group of its own, its output in the plan's
// log, SIGTERM from the kernel should this process die first), reaped by a
// thread of its own. When it quits before stop(), what it said last is
// printed on standard error.
class FlightGearProcess {
 public:
  explicit FlightGearProcess(const FlyPlan& plan);
  ~FlightGearProcess() { stop(); }
  FlightGearProcess(const FlightGearProcess&) = delete;
  FlightGearProcess& operator=(const FlightGearProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool exited();
  // SIGTERM, then SIGKILL when it has not quit within stop_bound_s; returns
  // once it is reaped. From any thread, any number of times.
  void stop();
  static constexpr int stop_bound_s = 10;

 private:
  void reap();

  pid_t pid_ = -1;
  std::string log_;
  std::mutex m_;
  std::condition_variable cv_;
  bool exited_ = false;
  bool stopping_ = false;
  std::thread reaper_;
  std::once_flag joined_;
};

#endif
