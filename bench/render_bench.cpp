// A full-panel frame of share/panel.cfg against a plain copy of a surface of
// the same size, in the same run. The target: a drawn frame costs at most four
// copies and runs at 240 frames per second or more on one core.
#include <benchmark/benchmark.h>

#include <cmath>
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

void report(benchmark::State& state, cairo_surface_t* image) {
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["pixels"] = double(cairo_image_surface_get_width(image)) *
                             cairo_image_surface_get_height(image);
}

// Drawing the host's frame in flight: what the renderer adds per frame.
void BM_PanelDraw(benchmark::State& state) {
  Panel& p = panel();
  for (auto _ : state) {
    state.PauseTiming();
    p.fly();
    p.host.frame();
    state.ResumeTiming();
    p.renderer.draw();
    benchmark::ClobberMemory();
  }
  report(state, p.renderer.image());
}
BENCHMARK(BM_PanelDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The worst frame: every gauge drawn again, changed or not.
void BM_PanelDrawEveryGauge(benchmark::State& state) {
  Panel& p = panel();
  for (auto _ : state) {
    state.PauseTiming();
    p.fly();
    p.host.frame();
    state.ResumeTiming();
    p.renderer.draw(true);
    benchmark::ClobberMemory();
  }
  report(state, p.renderer.image());
}
BENCHMARK(BM_PanelDrawEveryGauge)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

// One plain copy of a surface as large as the panel's picture.
void BM_FullSurfaceCopy(benchmark::State& state) {
  cairo_surface_t* image = panel().renderer.image();
  int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  Surface source(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  Surface target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  cairo_t* src = cairo_create(source.get());
  cairo_set_source_rgb(src, 0.3, 0.4, 0.5);
  cairo_paint(src);
  cairo_destroy(src);
  cairo_t* cr = cairo_create(target.get());
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source.get(), 0, 0);
  for (auto _ : state) {
    cairo_paint(cr);
    cairo_surface_flush(target.get());
    benchmark::ClobberMemory();
  }
  cairo_destroy(cr);
  report(state, target.get());
}
BENCHMARK(BM_FullSurfaceCopy)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
