// Sound: conversion throughput per format on 60-second files, against sox
// decoding the same files in the same run, and module_init with its thirteen
// voices against a plain read of the thirteen files. Run from build/sim (as
// bench/run.sh does); the table of ratios prints at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/native/control.h"
#include "sound/voice.h"

namespace {

namespace fs = std::filesystem;

struct Format {
  const char* name;
  const char* sox;  // sox's arguments for the file (nullptr: made with lame)
};

constexpr Format formats[] = {
    {"pcm_u8", "-r 44100 -c 1 -b 8 -e unsigned-integer"},
    {"pcm_s16", "-r 44100 -c 2 -b 16 -e signed-integer"},
    {"pcm_s24", "-r 44100 -c 2 -b 24 -e signed-integer -t wavpcm"},
    {"pcm_s32", "-r 44100 -c 2 -b 32 -e signed-integer -t wavpcm"},
    {"float32", "-r 44100 -c 2 -b 32 -e floating-point"},
    {"float64", "-r 44100 -c 2 -b 64 -e floating-point"},
    {"alaw", "-r 44100 -c 1 -e a-law"},
    {"mulaw", "-r 44100 -c 1 -e mu-law"},
    {"ima_adpcm", "-r 44100 -c 1 -e ima-adpcm"},
    {"ms_adpcm", "-r 44100 -c 1 -e ms-adpcm"},
    {"gsm610", "-r 8000 -c 1 -e gsm-full-rate"},
    {"mp3", nullptr},
};
constexpr int seconds = 60;

// Globals rather than function statics: the closing table, destroyed last,
// still reads them.
fs::path bench_dir;
std::map<std::string, double> timings_map;

const fs::path& folder() {
  if (!bench_dir.empty()) return bench_dir;
  bench_dir = fs::temp_directory_path() / ("kv_sound_bench_" + std::to_string(getpid()));
  fs::create_directories(bench_dir);
  const std::string signal = " synth 60 sine 100-8000 pinknoise gain -3";
  for (const Format& f : formats) {
    std::string out = (bench_dir / (std::string(f.name) + ".wav")).string();
    std::string cmd;
    if (f.sox != nullptr) {
      cmd = "sox -R -D -n " + std::string(f.sox) + " " + out + signal;
    } else {
      std::string src = (bench_dir / "mp3_src.wav").string();
      cmd = "sox -R -D -n -r 44100 -c 1 -b 16 " + src + signal +
            " && lame --quiet -t -m m -b 128 " + src + " " + (bench_dir / "mp3.mp3").string();
    }
    if (std::system((cmd + " 2>/dev/null").c_str()) != 0)
      std::fprintf(stderr, "failed: %s\n", cmd.c_str());
  }
  return bench_dir;
}

// The MP3 stream in a wave file of tag 0x55, written once.
void wrap_mp3() {
  fs::path out = folder() / "mp3.wav";
  if (fs::exists(out)) return;
  std::ifstream in(folder() / "mp3.mp3", std::ios::binary);
  std::vector<char> mp3{std::istreambuf_iterator<char>(in), {}};
  auto put = [](std::ofstream& o, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>(v >> (8 * i)));
  };
  std::ofstream o(out, std::ios::binary);
  o.write("RIFF", 4);
  put(o, static_cast<uint32_t>(4 + 8 + 30 + 8 + mp3.size()), 4);
  o.write("WAVEfmt ", 8);
  put(o, 30, 4);
  put(o, 0x55, 2), put(o, 1, 2), put(o, 44100, 4), put(o, 16000, 4), put(o, 1, 2), put(o, 0, 2);
  put(o, 12, 2), put(o, 1, 2), put(o, 2, 4), put(o, 418, 2), put(o, 1, 2), put(o, 1393, 2);
  o.write("data", 4);
  put(o, static_cast<uint32_t>(mp3.size()), 4);
  o.write(mp3.data(), static_cast<std::streamsize>(mp3.size()));
}

// Seconds per iteration of each measured thing, for the closing table.
std::map<std::string, double>& timings() { return timings_map; }

struct Table {
  ~Table() {
    auto& t = timings();
    std::printf("\n%-10s %14s %14s %8s\n", "format", "ours (x rt)", "sox (x rt)", "ratio");
    for (const Format& f : formats) {
      auto ours = t.find(std::string("ours/") + f.name);
      auto sox = t.find(std::string("sox/") + f.name);
      if (ours == t.end()) continue;
      if (sox == t.end())
        std::printf("%-10s %14.0f %14s %8s\n", f.name, seconds / ours->second, "-", "-");
      else
        std::printf("%-10s %14.0f %14.0f %8.2f\n", f.name, seconds / ours->second,
                    seconds / sox->second, sox->second / ours->second);
    }
    auto init = t.find("module_init"), read = t.find("read13");
    if (init != t.end() && read != t.end())
      std::printf("\nmodule_init %.3f ms, plain read of the 13 files %.3f ms: %.2f times\n",
                  init->second * 1e3, read->second * 1e3, init->second / read->second);
    std::error_code ec;
    if (!bench_dir.empty()) fs::remove_all(bench_dir, ec);
  }
} table;

template <typename F>
void timed(benchmark::State& state, const std::string& key, F&& body) {
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The best of the runs Google Benchmark makes: the machine is shared.
  if (state.iterations() > 0) {
    double per = s / static_cast<double>(state.iterations());
    auto [at, fresh] = timings().emplace(key, per);
    if (!fresh) at->second = std::min(at->second, per);
  }
  state.counters["x_realtime"] = benchmark::Counter(
      seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Ours(benchmark::State& state, const Format* f) {
  wrap_mp3();
  std::string path = (folder() / (std::string(f->name) + ".wav")).string();
  native_platform_reset();
  timed(state, std::string("ours/") + f->name, [&] {
    Voice v;
    if (wave_load(&v, path.c_str()) != 1) state.SkipWithError("wave_load failed");
    benchmark::DoNotOptimize(v.samples);
  });
}

void BM_Sox(benchmark::State& state, const Format* f) {
  std::string cmd = "sox -D " + (folder() / (std::string(f->name) + ".wav")).string() +
                    " -b 16 -e signed-integer -t raw /dev/null 2>/dev/null";
  timed(state, std::string("sox/") + f->name, [&] {
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sox failed");
  });
}

const char* const voice_files[] = {
    "FAN.wav",         "DC_GEN.wav",          "ap_warn.wav",   "CS.wav",       "pullup.wav",
    "terrain.wav",     "too_low_terrain.wav", "too_low_gear.wav", "too_low_flap.wav",
    "sink_rate.wav",   "glide_slope.wav",     "tcas.wav",      "alt.wav"};

void BM_ModuleInitThirteenVoices(benchmark::State& state) {
  native_platform_reset();
  native_window_set("Panel host", "FS98MAIN");
  timed(state, "module_init", [] {
    module_init();
    module_deinit();
  });
  if (voice_alt == nullptr && !fs::exists("gauges/KALVER/alt.wav"))
    state.SkipWithError("run from build/sim: no gauges/KALVER here");
}

void BM_ReadThirteenFiles(benchmark::State& state) {
  timed(state, "read13", [] {
    for (const char* name : voice_files) {
      std::ifstream in(std::string("gauges/KALVER/") + name, std::ios::binary);
      std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
      benchmark::DoNotOptimize(bytes.data());
    }
  });
}

int register_all = [] {
  for (const Format& f : formats) {
    benchmark::RegisterBenchmark((std::string("convert/ours/") + f.name).c_str(), BM_Ours, &f)
        ->Unit(benchmark::kMillisecond);
    if (f.sox != nullptr)
      benchmark::RegisterBenchmark((std::string("convert/sox/") + f.name).c_str(), BM_Sox, &f)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  benchmark::RegisterBenchmark("module_init/thirteen_voices", BM_ModuleInitThirteenVoices)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("module_init/plain_read_of_the_files", BM_ReadThirteenFiles)
      ->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
