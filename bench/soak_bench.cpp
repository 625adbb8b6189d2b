// The soak: a million frames of the whole panel (every gauge installed, a
// frame every 50 ms of the clock: about 14 hours of panel time) with random
// clicks on random child rectangles from a fixed seed, run twice. Reported:
// the frames per second, the resident size after the first thousand frames
// and at the end (its growth, and its growth besides the host's key log, which
// keeps every key event the module sends), the key events logged, the voice
// buffers left at the end, and whether both runs drew the same trace (a hash
// of every element's values, frame and text at every frame).
//
//   make bench, or from the simulator's folder: build/bench/soak_bench
//   KV_SOAK_FRAMES=N sets the number of frames (default 1000000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "host/host.h"

namespace {

uint64_t resident_kb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  unsigned long pages = 0, resident = 0;
  if (std::fscanf(f, "%lu %lu", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * 4;
}

uint64_t mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

struct SoakResult {
  uint64_t hash = 14695981039346656037ull;
  uint64_t clicks = 0;
  uint64_t keys = 0;
  uint64_t key_log_kb = 0;  // the host's key log, forgotten frame by frame
  uint64_t rss_early_kb = 0;
  uint64_t rss_end_kb = 0;
  size_t buffers_end = 0;
  double seconds = 0;
};

SoakResult soak(uint64_t frames, uint32_t seed) {
  SoakResult r;
  Host host(KV_MODULE_PATH);
  host.install_all();
  std::mt19937 random(seed);
  std::vector<std::pair<std::string, int>> rects;
  for (InstalledGauge& g : host.gauges()) {
    int n = static_cast<int>(child_rects(g.header).size());
    for (int i = 0; i < n; ++i) rects.emplace_back(g.header->name, i);
  }
  auto start = std::chrono::steady_clock::now();
  for (uint64_t f = 0; f < frames; ++f) {
    // One click every 20 frames on average, at a random point of its box.
    if (!rects.empty() && random() % 20 == 0) {
      const auto& [gauge, index] = rects[random() % rects.size()];
      host.click(gauge, index, static_cast<int32_t>(random() % 16),
                 static_cast<int32_t>(random() % 16));
      ++r.clicks;
    }
    host.advance_clock(50);
    host.frame();
    for (const InstalledGauge& g : host.gauges())
      for (const ElementView& v : g.views) {
        r.hash = mix(r.hash, &v.asked, sizeof v.asked);
        if (!v.asked) continue;
        r.hash = mix(r.hash, v.values, sizeof v.values);
        uint32_t frame = v.frame.value_or(0xFFFFFFFFu);
        r.hash = mix(r.hash, &frame, sizeof frame);
        r.hash = mix(r.hash, v.text.data(), v.text.size());
      }
    // The logs forget what no reader will ask for, as the runner lets them;
    // the key events join the hash first.
    for (const KeyEvent& k : host.key_events()) {
      r.hash = mix(r.hash, &k.event, sizeof k.event);
      r.hash = mix(r.hash, &k.value, sizeof k.value);
      ++r.keys;
    }
    host.forget_key_events(host.key_events().size(), [](const KeyEvent&) { return false; });
    host.forget_sound_events(host.sound_events().size(), 0);
    if (f + 1 == 1000) r.rss_early_kb = resident_kb();
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.rss_end_kb = resident_kb();
  r.key_log_kb = host.key_events().capacity() * sizeof(KeyEvent) / 1024;
  r.buffers_end = native_buffers().size();
  return r;
}

void BM_Soak(benchmark::State& state) {
  uint64_t frames = 1000000;
  if (const char* e = std::getenv("KV_SOAK_FRAMES")) frames = std::strtoull(e, nullptr, 10);
  SoakResult a, b;
  for (auto _ : state) {
    a = soak(frames, 2026);
    b = soak(frames, 2026);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frames_per_s"] = static_cast<double>(frames) / a.seconds;
  state.counters["clicks"] = static_cast<double>(a.clicks);
  state.counters["key_events"] = static_cast<double>(a.keys);
  state.counters["rss_1000_kb"] = static_cast<double>(a.rss_early_kb);
  state.counters["rss_end_kb"] = static_cast<double>(a.rss_end_kb);
  state.counters["rss_growth_pct"] =
      a.rss_early_kb ? 100.0 * (static_cast<double>(a.rss_end_kb) - a.rss_early_kb) / a.rss_early_kb
                     : 0.0;
  state.counters["key_log_kb"] = static_cast<double>(a.key_log_kb);
  // The growth besides the host's key log: the module's and the rest of the host's.
  state.counters["growth_less_keys_pct"] =
      a.rss_early_kb ? 100.0 *
                           (static_cast<double>(a.rss_end_kb) - static_cast<double>(a.key_log_kb) -
                            a.rss_early_kb) /
                           a.rss_early_kb
                     : 0.0;
  state.counters["rss_end2_kb"] = static_cast<double>(b.rss_end_kb);
  state.counters["buffers_end"] = static_cast<double>(a.buffers_end);
  state.counters["same_trace"] = a.hash == b.hash && a.clicks == b.clicks ? 1 : 0;
  if (a.hash != b.hash) state.SkipWithError("the same seed drew another trace");
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
