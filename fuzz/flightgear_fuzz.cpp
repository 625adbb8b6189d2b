// Fuzz target for FlightGear's datagrams, which arrive from the network: a
// datagram is parsed, and when it parses, written into the host variables
// for each aircraft (controls too) and answered with a command packet. The
// packet must come back refused or applied; a crash, or undefined behaviour
// under the sanitizers (an out-of-range double converted to an integer among
// them), is a finding. Every value written must stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/tokens.h"
#include "host/flightgear_link.h"
#include "host/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FlightGearSample sample;
  std::string why;
  if (!parse_flightgear_packet(text, sample, why)) return 0;
  for (FlightGearAircraft a : {FlightGearAircraft::kvtwin, FlightGearAircraft::c172p}) {
    VariableStore v;
    apply_flightgear_sample(sample, a, v, true);
#define KV_CHECK_FINITE(name, number, integer, initial, ...) \
    if (!std::isfinite(v.get(number))) std::abort();
    KV_TOKENS(KV_CHECK_FINITE)
#undef KV_CHECK_FINITE
    const bool starter[2] = {true, false};
    (void)encode_flightgear_command(v, a, starter);
  }
  return 0;
}
