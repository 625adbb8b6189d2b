// Fuzz targets for the host's readers of text files from anyone: the
// scenario language, panel.cfg and the flight CSV. Each is built from this
// file with one of KV_FUZZ_SCENARIO, KV_FUZZ_PANEL_CFG or KV_FUZZ_FLIGHT
// defined (fuzz/fuzz.sh). A reader must either return or throw its one-line
// error; anything else (another exception, a crash, undefined behaviour
// under the sanitizers) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/error.h"
#include "host/flight.h"
#include "host/panel_cfg.h"
#include "host/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
#if defined(KV_FUZZ_SCENARIO)
    parse_scenario("fuzz.scn", text);
#elif defined(KV_FUZZ_PANEL_CFG)
    parse_panel_cfg(text, "fuzz.cfg");
#elif defined(KV_FUZZ_FLIGHT)
    parse_flight(text, "fuzz.csv");
#else
#error "define the reader to fuzz"
#endif
  } catch (const ScenarioError&) {
  } catch (const HostError&) {
  }
  return 0;
}
