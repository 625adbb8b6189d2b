/*
 * Chooses the bitmap pack and plays a scenario on a host. The script is parsed and checked whole
 * before its first line runs, and a refusal at either stage reaches the caller as HostError.
 */
#include "host/render_setup.h"

#include <cstdio>

#include "host/error.h"
#include "host/host.h"
#include "host/render_step.h"
#include "host/scenario.h"

ResourcePack load_pack_option(const std::string& module_path, const std::string& pack_file) {
  return load_pack(pack_file.empty() ? pack_beside(module_path) : pack_file);
}

bool run_scenario_file(Host& host, const std::string& path) {
  Scenario s;
  try {
    s = parse_scenario_file(path);
    check_scenario(s, host.module());
  } catch (const ScenarioError& e) {
    throw HostError(e.what());
  }
  ScenarioRun run(host, s.file);
  std::fflush(stdout);
  run_lines(s, run);
  return run.failed() == 0;
}
