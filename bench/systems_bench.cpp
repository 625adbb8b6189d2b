// The host's systems model: what it adds to a frame. The model alone over a
// frame of 33 ms (two steps of the gear, flaps and engines, and a start event
// applied), and a whole panel's host frame with the model off and on.
#include <benchmark/benchmark.h>

#include "frame/key_events.h"
#include "host/host.h"
#include "host/systems.h"
#include "host/variables.h"

namespace {

void BM_SystemsModelFrame(benchmark::State& state) {
  VariableStore v;
  v.set(0x82, 16384);  // engine 1's condition lever forward
  SystemsModel m(v, 0);
  uint32_t now = 0;
  for (auto _ : state) {
    m.hear(key_engine1_start, 1, now);
    now += 33;
    m.run(v, now);
  }
  benchmark::DoNotOptimize(v.get(0x270));
}
BENCHMARK(BM_SystemsModelFrame);

void BM_PanelFrame(benchmark::State& state) {
  Host host(KV_MODULE_PATH, false);
  host.install_all();
  if (state.range(0) != 0) enable_systems(host);
  for (auto _ : state) {
    host.advance_clock(33);
    host.frame();
  }
  state.SetLabel(state.range(0) != 0 ? "systems on" : "systems off");
}
BENCHMARK(BM_PanelFrame)->Arg(0)->Arg(1);

}  // namespace
