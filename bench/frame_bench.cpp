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
// The counters elements_moving and elements_asked tell how many elements
// answered differently over 30 frames: every needle, readout, drum and sprite
// the flight's variables reach; switch positions, lamps and the module's own
// settings (bugs, modes) hold still in flight as they would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "frame/text_format.h"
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

// The range each host variable takes over the demo flight (flights/demo.csv
// of the simulator folder, a column a variable): low and high by token.
std::map<uint32_t, std::pair<double, double>> flight_ranges() {
  std::map<uint32_t, std::pair<double, double>> out;
  std::ifstream in("flights/demo.csv");
  std::string line;
  std::vector<const TokenInfo*> columns;
  auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::stringstream ss(l);
    for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
    return cells;
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto cells = split(line);
    if (columns.empty()) {
      for (const std::string& c : cells) columns.push_back(find_token_named(c));
      continue;
    }
    for (size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
      if (columns[i] == nullptr || cells[i].empty()) continue;
      double v = std::strtod(cells[i].c_str(), nullptr);
      auto [at, fresh] = out.emplace(columns[i]->token, std::make_pair(v, v));
      if (!fresh) at->second = {std::min(at->second.first, v), std::max(at->second.second, v)};
    }
  }
  return out;
}

// Every host variable moved at every frame: flags held on (power on the
// buses, displays lit), packed-decimal frequencies stepped, and every other
// value swung through the range it takes over the demo flight (or, for one
// the flight leaves alone, around a value by its unit).
void fly(VariableStore& v, uint64_t step) {
  static const auto ranges = flight_ranges();
  double t = double(step);
  int i = 0;
  for (const TokenInfo& info : host_tokens()) {
    std::string_view name = info.name;
    double phase = 0.37 * ++i;
    double s = std::sin(t / 40 + phase);
    auto range = ranges.find(info.token);
    if (ends_with(name, "_on") || ends_with(name, "_open") || ends_with(name, "_set") ||
        ends_with(name, "_engaged") || ends_with(name, "_received")) {
      v.set(info.token, 1);
    } else if (ends_with(name, "_bcd")) {
      v.set(info.token, packed_decimal(1000 + uint32_t(step * 7 + i) % 8000));
    } else if (info.integer) {
      v.set(info.token, range != ranges.end() ? range->second.second : info.initial);
    } else if (range != ranges.end() && range->second.second > range->second.first) {
      auto [low, high] = range->second;
      v.set(info.token, low + (high - low) * (0.5 + 0.45 * s));
    } else if (ends_with(name, "_deg")) {
      v.set(info.token, std::fmod(t * 0.7 + 40 * i, 360));
    } else if (ends_with(name, "_ft")) {
      v.set(info.token, 5000 + 300 * s);
    } else if (ends_with(name, "_kt")) {
      v.set(info.token, 160 + 40 * s);
    } else if (ends_with(name, "_pct")) {
      v.set(info.token, 75 + 20 * s);
    } else if (ends_with(name, "_nm")) {
      v.set(info.token, 30 + 25 * s);
    } else {
      v.set(info.token, (info.initial != 0 ? info.initial : 10) * (1 + 0.3 * s));
    }
  }
  v.set(0x03, std::fmod(t / 60, 24));  // the clock runs
  v.set(0x04, std::fmod(t, 60));
  v.set(0x05, std::fmod(t * 7, 60));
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
  // How many elements answered differently over a few frames (values, text
  // or icon frame), of how many asked: the flight's moving values reach them.
  std::pair<int, int> moving() {
    std::vector<std::vector<ElementView>> before;
    for (InstalledGauge& g : host.gauges()) before.push_back(g.views);
    for (int i = 0; i < 30; ++i) timed_frame();
    int moved = 0, asked = 0;
    for (size_t gi = 0; gi < host.gauges().size(); ++gi) {
      auto& now = host.gauges()[gi].views;
      for (size_t i = 0; i < now.size(); ++i) {
        const ElementView &a = before[gi][i], &b = now[i];
        if (!b.asked || element_has_no_answer(*b.element)) continue;
        ++asked;
        if (a.values[0] != b.values[0] || a.values[1] != b.values[1] ||
            a.values[2] != b.values[2] || a.text != b.text || a.frame != b.frame)
          ++moved;
        else if (std::getenv("KV_FRAME_LIST_STILL"))
          std::fprintf(stderr, "still: %s #%zu kind %u value %g text '%s'\n",
                       host.gauges()[gi].header->name, i, unsigned(b.element->kind),
                       b.values[0], b.text.c_str());
      }
    }
    return {moved, asked};
  }
  static bool element_has_no_answer(const Element& e) { return e.kind == static_image; }
  // The simulator's part, not measured: the values move and the clock runs.
  void prepare() {
    fly(host.variables(), ++step);
    host.advance_clock(33);
    // The sound log keeps what the module plays; forget it now and then
    // (all of it, unread: no reader here asks for its events).
    if ((step & 1023) == 0) host.forget_sound_events(SIZE_MAX, 0);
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
  if (!floor) {
    auto [moved, asked] = p.moving();
    state.counters["elements_moving"] = moved;
    state.counters["elements_asked"] = asked;
  }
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

// The readouts' formats as the gauges write them, through the module's
// formatter (0) and through snprintf (1), both in this process on the same
// moving values; the time is per text.
void BM_ReadoutText(benchmark::State& state) {
  const bool library = state.range(0) != 0;
  char text[8];
  // The readouts' character counts plus the zero, as the host hands them over.
  std::size_t room[4] = {7, 4, 6, 5};
  benchmark::DoNotOptimize(room);
  uint64_t step = 0;
  for (auto _ : state) {
    const double v = 108.0 + double(step % 1000) * 0.01;
    const int n = int(step % 1200) - 100;
    ++step;
    if (library) {
      std::snprintf(text, room[0], "%.2f", v);
      std::snprintf(text, room[1], "%03d", n);
      std::snprintf(text, room[2], "DH%3d", n);
      std::snprintf(text, room[3], "%s", (step & 1) != 0 ? "LOC1" : "VOR1");
    } else {
      format_text(text, room[0], "%.2f", v);
      format_text(text, room[1], "%03d", n);
      format_text(text, room[2], "DH%3d", n);
      format_text(text, room[3], "%s", (step & 1) != 0 ? "LOC1" : "VOR1");
    }
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 4);
  state.SetLabel(library ? "snprintf" : "the module's formatter");
}

}  // namespace

BENCHMARK(BM_ReadoutText)->Arg(0)->Arg(1);
BENCHMARK(BM_HostFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_HostFramePaired)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_CallgrindFrames)->Iterations(1);
