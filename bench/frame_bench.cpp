// One host frame of all 49 gauges installed (each gauge's pre-update, then
// every element asked for its values; the systems model off) in a flight state
// where every value moves, against its dispatch floor in the same run: the
// same host walking the same trees and slots, with every callback of the
// module replaced by an empty one of the same signature. The bench swaps the
// callbacks in the module's records for the floor and back afterwards; the
// module itself is built as always.
//
// Run as bench/run.sh does, or with KV_FRAME_MODE=module|floor and
// KV_FRAME_COUNT=N set, BM_CallgrindFrames runs N frames of that mode for
// callgrind to count (bench/callgrind.sh). Only the host's frame is timed or
// counted: the moving of the values before it is the simulator's part.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "host/host.h"
#include "host/variables.h"

namespace {

// The empty callbacks of the floor, of the module's signatures.
double KV_CALL empty_element(Element*) { return 0.0; }
void KV_CALL empty_gauge(GaugeHeader*, int32_t, uint32_t) {}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

uint32_t packed_decimal(uint32_t n) {
  uint32_t out = 0;
  for (int shift = 0; n != 0; shift += 4, n /= 10) out |= (n % 10) << shift;
  return out;
}

// Every host variable moved at every frame: flags held on (power on the
// buses, displays lit), packed-decimal frequencies stepped, and every other
// value swung around a flight value by its unit.
void fly(VariableStore& v, uint64_t step) {
  double t = double(step);
  int i = 0;
  for (const TokenInfo& info : host_tokens()) {
    std::string_view name = info.name;
    double phase = 0.37 * ++i;
    double s = std::sin(t / 40 + phase);
    if (ends_with(name, "_on") || ends_with(name, "_open") || ends_with(name, "_set") ||
        ends_with(name, "_engaged") || ends_with(name, "_received")) {
      v.set(info.token, 1);
    } else if (ends_with(name, "_bcd")) {
      v.set(info.token, packed_decimal(1000 + uint32_t(step * 7 + i) % 8000));
    } else if (info.integer) {
      v.set(info.token, info.initial);
    } else if (ends_with(name, "_deg")) {
      v.set(info.token, std::fmod(t * 0.7 + 40 * i, 360) - 180 * (s < 0));
    } else if (ends_with(name, "_ft")) {
      v.set(info.token, 5000 + 20 * t + 300 * s);
    } else if (ends_with(name, "_kt")) {
      v.set(info.token, 160 + 40 * s);
    } else if (ends_with(name, "_pct")) {
      v.set(info.token, 75 + 20 * s);
    } else if (ends_with(name, "_nm")) {
      v.set(info.token, 30 + 25 * s);
    } else {
      v.set(info.token, (info.initial != 0 ? info.initial : 1000) * (1 + 0.3 * s));
    }
  }
  // The main flight values as the render bench moves them.
  v.set(0x3d, 150 + 40 * std::sin(t / 50));
  v.set(0x54, std::fmod(t * 0.7, 360));
  v.set(0x4a, 5000 + 20 * t);
  v.set(0x50, 25 * std::sin(t / 30));
  v.set(0x4e, 8 * std::sin(t / 40));
  v.set(0x41, 1500 * std::sin(t / 60) / 0.76884375);
}

// Every callback field of the installed gauges, with the module's own value.
class Callbacks {
 public:
  explicit Callbacks(Host& host) {
    for (InstalledGauge& g : host.gauges()) {
      if (g.header->callback != nullptr) gauges_.push_back({&g.header->callback, g.header->callback});
      for (ElementView& v : g.views) add(*v.element);
    }
  }
  ~Callbacks() { module(); }
  void floor() {
    for (auto& [at, own] : elements_) *at = empty_element;
    for (auto& [at, own] : gauges_) *at = empty_gauge;
  }
  void module() {
    for (auto& [at, own] : elements_) *at = own;
    for (auto& [at, own] : gauges_) *at = own;
  }
  size_t count() const { return elements_.size() + gauges_.size(); }

 private:
  void put(ElementCallback& cb) {
    if (cb != nullptr) elements_.push_back({&cb, cb});
  }
  void add(Element& e) {
    switch (e.kind) {
      case needle: put(reinterpret_cast<NeedleElement&>(e).callback); break;
      case string: put(reinterpret_cast<StringElement&>(e).callback); break;
      case slider:
        put(reinterpret_cast<SliderElement&>(e).x_callback);
        put(reinterpret_cast<SliderElement&>(e).y_callback);
        break;
      case icon: put(reinterpret_cast<IconElement&>(e).callback); break;
      case moving_image:
        put(reinterpret_cast<MovingImageElement&>(e).x_callback);
        put(reinterpret_cast<MovingImageElement&>(e).y_callback);
        break;
      case sprite:
        put(reinterpret_cast<SpriteElement&>(e).x_callback);
        put(reinterpret_cast<SpriteElement&>(e).y_callback);
        put(reinterpret_cast<SpriteElement&>(e).rot_callback);
        break;
      default: break;
    }
  }
  std::vector<std::pair<ElementCallback*, ElementCallback>> elements_;
  std::vector<std::pair<GaugeCallback*, GaugeCallback>> gauges_;
};

struct Panel {
  Host host{KV_MODULE_PATH};
  bool installed = (host.install_all(), true);
  Callbacks callbacks{host};
  uint64_t step = 0;
  Panel() {
    fly(host.variables(), step);
    host.frame();  // the module's answers (and hidden flags) of a flight frame
  }
  // The simulator's part, not measured: the values move and the clock runs.
  void prepare() {
    fly(host.variables(), ++step);
    host.advance_clock(33);
    // The sound log keeps what the module plays; forget it now and then.
    if ((step & 1023) == 0) host.forget_sound_events(host.sound_events().size(), 0);
  }
  // The measured frame, in seconds.
  double timed_frame() {
    prepare();
    auto t0 = std::chrono::steady_clock::now();
    host.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
};

Panel& panel() {
  static Panel p;
  return p;
}

// Best per-frame time of each mode over the runs Google Benchmark makes.
double best[2] = {0, 0};

void BM_HostFrame(benchmark::State& state) {
  Panel& p = panel();
  bool floor = state.range(0) != 0;
  if (floor) p.callbacks.floor();
  for (auto _ : state) state.SetIterationTime(p.timed_frame());
  p.callbacks.module();
  state.SetLabel(floor ? "dispatch floor: empty callbacks" : "the module's callbacks");
  state.counters["gauges"] = double(p.host.gauges().size());
  state.counters["callbacks"] = double(p.callbacks.count());
}

// Both modes timed in turns inside one loop, A B A B, so that the machine's
// load falls on both alike; the ratio printed at the end is of the medians.
void BM_HostFramePaired(benchmark::State& state) {
  Panel& p = panel();
  constexpr int batch = 64;
  std::vector<double> ours, floors;
  for (auto _ : state) {
    for (int mode = 0; mode < 2; ++mode) {
      if (mode == 1) p.callbacks.floor();
      double s = 0;
      for (int i = 0; i < batch; ++i) s += p.timed_frame();
      (mode == 0 ? ours : floors).push_back(s / batch);
      if (mode == 1) p.callbacks.module();
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  auto lowest = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
  };
  double m = median(ours), f = median(floors);
  state.counters["module_us"] = m * 1e6;
  state.counters["floor_us"] = f * 1e6;
  state.counters["ratio"] = f > 0 ? m / f : 0;
  if (best[0] == 0 || m < best[0]) best[0] = m, best[1] = f;
  state.counters["module_min_us"] = lowest(ours) * 1e6;
  state.counters["floor_min_us"] = lowest(floors) * 1e6;
}

struct Closing {
  ~Closing() {
    if (best[0] == 0) return;
    std::printf("\nhost frame, 49 gauges: module %.2f us, dispatch floor %.2f us: %.2f times\n",
                best[0] * 1e6, best[1] * 1e6, best[0] / best[1]);
    std::printf("perf-row|host frame vs dispatch floor (time)|%.2f us|%.2f us|%.2f|<= 1.3\n",
                best[0] * 1e6, best[1] * 1e6, best[0] / best[1]);
  }
} closing;

// Under callgrind (bench/callgrind.sh runs only this one): N frames of one
// mode, each host frame between two toggles of callgrind's collection.
void BM_CallgrindFrames(benchmark::State& state) {
  const char* mode = std::getenv("KV_FRAME_MODE");
  const char* count = std::getenv("KV_FRAME_COUNT");
  Panel& p = panel();
  bool floor = mode != nullptr && std::strcmp(mode, "floor") == 0;
  long n = count != nullptr ? std::atol(count) : 0;
  for (auto _ : state) {
    if (n <= 0) continue;
    for (int i = 0; i < 16; ++i) p.timed_frame();  // past the first frames' one-off work
    if (floor) p.callbacks.floor();
    // Only the host's frame is counted (valgrind --collect-atstart=no).
    for (long i = 0; i < n; ++i) {
      p.prepare();
      CALLGRIND_TOGGLE_COLLECT;
      p.host.frame();
      CALLGRIND_TOGGLE_COLLECT;
    }
    if (floor) p.callbacks.module();
  }
  state.SetLabel(n > 0 ? std::string(mode != nullptr ? mode : "module") : "not under callgrind");
}

}  // namespace

BENCHMARK(BM_HostFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_HostFramePaired)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_CallgrindFrames)->Iterations(1);
