// A full-panel frame of share/panel.cfg against a plain copy of a surface of
// the same size, in the same run. The copy is measured in two conditions:
// in cache (the same two surfaces copied again and again, so what of them the
// last level cache holds stays there) and out of cache (each copy between the
// next of several pairs of surfaces, together more than twice the last level
// cache, so every copy reads and writes memory). Goals, one core: a flight
// frame (values moving, only changed gauges drawn) at most 0.15 of a full
// copy, a frame drawing every gauge at most 0.7. Only the drawing is timed
// (manual time): the host's frame before it is not. perf-row lines at the
// end feed docs/performance.md (bench/perf_table.py).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <memory>

#include "host/host.h"
#include "host/panel_render.h"

namespace {

std::string pack_path() {
  std::string module = KV_MODULE_PATH;
  return module.substr(0, module.find_last_of('/') + 1) + "KALVER.pack";
}

struct Panel {
  ResourcePack pack = ResourcePack::load(pack_path());
  Host host{KV_MODULE_PATH};
  PanelConfig cfg = load_panel_cfg(KV_SOURCE_DIR "/share/panel.cfg");
  bool installed = (install_placed(host, cfg), true);  // the renderer draws what is installed
  PanelRenderer renderer{host, pack, cfg, 1.0};
  uint64_t step = 0;

  Panel() {
    // Powered as in flight, so that every display draws all its elements.
    host.variables().set(0xa6, 1);   // engine 2 generator on line: DC bus and avionics
    host.variables().set(0x0d, 1);   // glareshield kept on
    host.variables().set(0x318, 1);  // flight director bars shown
    host.frame();
    renderer.draw();
  }
  // Flight values that move needles, sprites, drums and readouts each frame.
  void fly() {
    double t = double(++step);
    VariableStore& v = host.variables();
    v.set(0x3d, 150 + 40 * std::sin(t / 50));    // indicated airspeed, knots
    v.set(0x54, std::fmod(t * 0.7, 360));        // heading, degrees
    v.set(0x4a, 5000 + 20 * t);                  // altitude, feet
    v.set(0x50, 25 * std::sin(t / 30));          // bank, degrees
    v.set(0x4e, 8 * std::sin(t / 40));           // pitch, degrees
    v.set(0x41, 1500 * std::sin(t / 60) / 0.76884375);  // vertical speed
  }
};

Panel& panel() {
  static Panel p;
  return p;
}

// Seconds per iteration of each benchmark, the best of its runs.
std::map<std::string, double> best;
void keep(const std::string& key, double seconds, benchmark::State& state) {
  if (state.iterations() == 0) return;
  double per = seconds / double(state.iterations());
  auto [at, fresh] = best.emplace(key, per);
  if (!fresh && per < at->second) at->second = per;
}
template <typename F>
double timed(F&& body) {
  auto t0 = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Closing {
  ~Closing() {
    auto row = [](const char* name, const char* frame, const char* copy, const char* goal) {
      auto f = best.find(frame), c = best.find(copy);
      if (f == best.end() || c == best.end()) return;
      std::printf("perf-row|%s|%.0f us|%.0f us|%.2f|%s\n", name, f->second * 1e6,
                  c->second * 1e6, f->second / c->second, goal);
    };
    std::printf("\n");
    row("flight frame vs full copy in cache", "draw", "copy_in_cache", "<= 0.15");
    row("flight frame vs full copy out of cache", "draw", "copy_out_of_cache", "<= 0.15");
    row("full frame vs full copy in cache", "draw_all", "copy_in_cache", "<= 0.7");
    row("full frame vs full copy out of cache", "draw_all", "copy_out_of_cache", "<= 0.7");
  }
} closing;

void report(benchmark::State& state, cairo_surface_t* image) {
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["pixels"] = double(cairo_image_surface_get_width(image)) *
                             cairo_image_surface_get_height(image);
}

// Drawing the host's frame in flight: what the renderer adds per frame.
void BM_PanelDraw(benchmark::State& state) {
  Panel& p = panel();
  double total = 0;
  for (auto _ : state) {
    p.fly();
    p.host.frame();
    double s = timed([&] { p.renderer.draw(); });
    state.SetIterationTime(s);
    total += s;
  }
  keep("draw", total, state);
  report(state, p.renderer.image());
}
BENCHMARK(BM_PanelDraw)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The worst frame: every gauge drawn again, changed or not.
void BM_PanelDrawEveryGauge(benchmark::State& state) {
  Panel& p = panel();
  double total = 0;
  for (auto _ : state) {
    p.fly();
    p.host.frame();
    double s = timed([&] { p.renderer.draw(true); });
    state.SetIterationTime(s);
    total += s;
  }
  keep("draw_all", total, state);
  report(state, p.renderer.image());
}
BENCHMARK(BM_PanelDrawEveryGauge)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The whole frame as an interactive host runs it: the module's callbacks,
// then the drawing.
void BM_PanelFrame(benchmark::State& state) {
  Panel& p = panel();
  for (auto _ : state) {
    p.fly();
    p.host.frame();
    p.renderer.draw();
    benchmark::ClobberMemory();
  }
  report(state, p.renderer.image());
}
BENCHMARK(BM_PanelFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A fixed flight of 300 frames, in flight and with every gauge drawn, for
// valgrind's callgrind: run alone, it starts from the same first frame and
// so counts the same instructions at every run, which timing on a shared
// machine cannot (bench/render_bench_callgrind.sh). No perf-row of its own.
void BM_CallgrindFlight(benchmark::State& state) {
  Panel& p = panel();
  const bool every_gauge = state.range(0) != 0;
  for (auto _ : state) {
    p.fly();
    p.host.frame();
    p.renderer.draw(every_gauge);
  }
}
BENCHMARK(BM_CallgrindFlight)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond);

// One plain copy of a surface as large as the panel's picture, between `pairs`
// pairs of surfaces in turn: one pair keeps in cache what fits; enough pairs
// for twice the last level cache make every copy go to memory.
// The last level cache of the core: the kernel's figure for cpu0 (a virtual
// machine's sysconf may report the whole host's), else sysconf's.
long last_level_cache() {
  long kb = 0;
  if (FILE* f = std::fopen("/sys/devices/system/cpu/cpu0/cache/index3/size", "r")) {
    if (std::fscanf(f, "%ldK", &kb) != 1) kb = 0;
    std::fclose(f);
  }
  if (kb > 0) return kb * 1024;
  long bytes = sysconf(_SC_LEVEL3_CACHE_SIZE);
  return bytes > 0 ? std::min(bytes, 256L << 20) : 64L << 20;
}

int pairs_out_of_cache(int w, int h) {
  long cache = last_level_cache();
  long pair = 2L * w * h * 4;
  return int(std::max(2L, (2 * cache + pair - 1) / pair + 1));
}

void BM_FullSurfaceCopy(benchmark::State& state) {
  cairo_surface_t* image = panel().renderer.image();
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  bool out_of_cache = state.range(0) != 0;
  int pairs = out_of_cache ? pairs_out_of_cache(w, h) : 1;
  std::vector<Surface> sources, targets;
  std::vector<cairo_t*> crs;
  for (int i = 0; i < pairs; ++i) {
    sources.emplace_back(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    targets.emplace_back(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    cairo_t* src = cairo_create(sources.back().get());
    cairo_set_source_rgb(src, 0.3, 0.4, 0.5);
    cairo_paint(src);
    cairo_destroy(src);
    cairo_t* cr = cairo_create(targets.back().get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, sources.back().get(), 0, 0);
    cairo_paint(cr);  // every page touched before timing
    crs.push_back(cr);
  }
  double total = 0;
  int next = 0;
  for (auto _ : state) {
    cairo_t* cr = crs[next];
    cairo_surface_t* target = targets[next].get();
    next = (next + 1) % pairs;
    double s = timed([&] {
      cairo_paint(cr);
      cairo_surface_flush(target);
      benchmark::ClobberMemory();
    });
    state.SetIterationTime(s);
    total += s;
  }
  for (cairo_t* cr : crs) cairo_destroy(cr);
  keep(out_of_cache ? "copy_out_of_cache" : "copy_in_cache", total, state);
  state.SetLabel(out_of_cache ? std::to_string(pairs) + " pairs in turn: out of cache"
                              : "one pair: in cache");
  report(state, targets[0].get());
}
BENCHMARK(BM_FullSurfaceCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
