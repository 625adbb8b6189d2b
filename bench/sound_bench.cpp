// Sound: conversion per format on 60-second files, our loader against sox,
// like with like: both as whole processes on the same file (our loader is
// bench/process/wave_load_process: read, convert to 16-bit PCM, free; sox
// decodes to 16-bit raw into /dev/null), run in pairs A B A B with this
// program and its children pinned to one core, wall time of each process from
// fork to exit, min/median/max. The in-process figure of our loader (warm, a
// loop inside one process) is printed beside it for what it is. The resident
// memory of a load of each file, measured by the kernel in a process of its
// own (wave_load_process --memory): its peak against the converted size plus
// the file, what the loaded voice holds against its 16-bit PCM bytes; the
// worst format is each row's figure (the device's copy of the samples in its
// buffer is the platform's and not counted). Then
// module_init with its thirteen voices against a plain read (one read(2) per
// file) of the thirteen files, both in process. Run from build/sim (as
// bench/run.sh does); the table prints at the end, with perf-row lines for
// docs/performance.md (bench/perf_table.py).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

extern char** environ;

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

// Whole-process runs of one program on one format: wall seconds and minor
// page faults of each run. (Not the peak memory: a child's maxrss counts this
// large process's from before its exec.)
struct Runs {
  std::vector<double> wall;
  std::vector<long> faults;
};
std::map<std::string, Runs> process_runs;

// What one load of a format's file took in resident memory, measured by
// wave_load_process --memory in a process of its own (bytes).
struct Memory {
  long long peak = 0, held = 0, file = 0, converted = 0;
};
std::map<std::string, Memory> memory_runs;

double pick(std::vector<double> v, int which) {  // 0 min, 1 median, 2 max
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return which == 0 ? v.front() : which == 2 ? v.back() : v[v.size() / 2];
}
long median_of(std::vector<long> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

const char* format_row_name(const char* name) {
  static const std::map<std::string, const char*> names = {
      {"pcm_u8", "PCM 8-bit mono"},       {"pcm_s16", "PCM 16-bit stereo"},
      {"pcm_s24", "PCM 24-bit stereo"},   {"pcm_s32", "PCM 32-bit stereo"},
      {"float32", "float 32-bit stereo"}, {"float64", "float 64-bit stereo"},
      {"alaw", "A-law mono"},             {"mulaw", "mu-law mono"},
      {"ima_adpcm", "IMA ADPCM mono"},    {"ms_adpcm", "MS ADPCM mono"},
      {"gsm610", "GSM 6.10 8 kHz"},       {"mp3", "MPEG layer 3 128 kbit/s"}};
  auto at = names.find(name);
  return at == names.end() ? name : at->second;
}

// The memory of each format's load, and the worst of them as the two rows.
void print_memory() {
  if (memory_runs.empty()) return;
  std::printf("\nResident memory of one load of each 60 s file (its second in a process),\n"
              "MB: peak while loading, held with the voice loaded, the file, its 16-bit PCM\n");
  std::printf("%-10s %9s %9s %9s %9s %14s %12s\n", "format", "peak", "held", "file",
              "converted", "peak/(c+file)", "held/conv");
  const Memory* worst_peak = nullptr;
  const Memory* worst_held = nullptr;
  const char* worst_peak_name = "";
  const char* worst_held_name = "";
  auto peak_ratio = [](const Memory& m) {
    return static_cast<double>(m.peak) / static_cast<double>(m.converted + m.file);
  };
  auto held_ratio = [](const Memory& m) {
    return static_cast<double>(m.held) / static_cast<double>(m.converted);
  };
  for (const Format& f : formats) {
    auto at = memory_runs.find(f.name);
    if (at == memory_runs.end() || at->second.converted <= 0) continue;
    const Memory& m = at->second;
    std::printf("%-10s %9.2f %9.2f %9.2f %9.2f %14.3f %12.3f\n", f.name, m.peak / 1e6,
                m.held / 1e6, m.file / 1e6, m.converted / 1e6, peak_ratio(m), held_ratio(m));
    if (worst_peak == nullptr || peak_ratio(m) > peak_ratio(*worst_peak)) {
      worst_peak = &m;
      worst_peak_name = format_row_name(f.name);
    }
    if (worst_held == nullptr || held_ratio(m) > held_ratio(*worst_held)) {
      worst_held = &m;
      worst_held_name = format_row_name(f.name);
    }
  }
  if (worst_peak == nullptr) return;
  std::printf("perf-row|voice loading peak memory vs converted size plus file|%.2f MB (%s, the "
              "worst of the formats)|%.2f MB|%.3f|<= 2\n",
              worst_peak->peak / 1e6, worst_peak_name,
              (worst_peak->converted + worst_peak->file) / 1e6, peak_ratio(*worst_peak));
  std::printf("perf-row|voice memory after loading vs 16-bit PCM bytes|%.2f MB (%s, the worst "
              "of the formats)|%.2f MB|%.3f|<= 1.05\n",
              worst_held->held / 1e6, worst_held_name, worst_held->converted / 1e6,
              held_ratio(*worst_held));
}

struct Table {
  ~Table() {
    auto& t = timings();
    std::printf("\nWhole processes on the same 60 s file, paired A B A B, pinned to one core;\n"
                "wall ms min/median/max; speed ratio = sox's median time / ours (>1: ours faster)\n");
    std::printf("%-10s %22s %22s %7s %9s %9s %12s\n", "format", "ours ms", "sox ms", "ratio",
                "faults", "sox flt", "in-proc x rt");
    for (const Format& f : formats) {
      auto ours = process_runs.find(std::string("ours/") + f.name);
      auto sox = process_runs.find(std::string("sox/") + f.name);
      auto warm = t.find(std::string("ours/") + f.name);
      if (ours == process_runs.end()) continue;
      const Runs& o = ours->second;
      char a[64], b[64] = "-", r[16] = "-", sf[16] = "-";
      std::snprintf(a, sizeof a, "%.1f/%.1f/%.1f", pick(o.wall, 0) * 1e3, pick(o.wall, 1) * 1e3,
                    pick(o.wall, 2) * 1e3);
      double ratio = 0;
      if (sox != process_runs.end()) {
        const Runs& x = sox->second;
        std::snprintf(b, sizeof b, "%.1f/%.1f/%.1f", pick(x.wall, 0) * 1e3,
                      pick(x.wall, 1) * 1e3, pick(x.wall, 2) * 1e3);
        ratio = pick(x.wall, 1) / pick(o.wall, 1);
        std::snprintf(r, sizeof r, "%.2f", ratio);
        std::snprintf(sf, sizeof sf, "%ld", median_of(x.faults));
      }
      std::printf("%-10s %22s %22s %7s %9ld %9s %12.0f\n", f.name, a, b, r,
                  median_of(o.faults), sf,
                  warm == t.end() ? 0.0 : seconds / warm->second);
      if (sox != process_runs.end())
        std::printf("perf-row|conversion vs sox, %s|%.1f ms|%.1f ms|%.2f|>= %s\n",
                    format_row_name(f.name), pick(o.wall, 1) * 1e3,
                    pick(sox->second.wall, 1) * 1e3, ratio,
                    std::string(f.name) == "pcm_s16" ? "3" : "1.5");
    }
    print_memory();
    auto init = t.find("module_init"), read = t.find("read13");
    if (init != t.end() && read != t.end()) {
      std::printf("\nmodule_init %.3f ms, plain read of the 13 files %.3f ms: %.2f times\n",
                  init->second * 1e3, read->second * 1e3, init->second / read->second);
      std::printf("perf-row|module_init vs a raw read of the 13 files|%.2f ms|%.2f ms|%.2f|<= 2\n",
                  init->second * 1e3, read->second * 1e3, init->second / read->second);
    }
    std::error_code ec;
    if (!bench_dir.empty()) fs::remove_all(bench_dir, ec);
  }
} table;

// Runs argv as a child process (this process's core affinity is inherited)
// with its output to /dev/null; records wall time, faults and peak memory.
bool run_process(const std::vector<std::string>& args, Runs& into) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  auto t0 = std::chrono::steady_clock::now();
  int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return false;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return false;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  into.wall.push_back(wall);
  into.faults.push_back(use.ru_minflt);
  return true;
}

// This process and its children on one core: the last one it may use.
void pin_to_one_core() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  int last = -1;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) last = c;
  if (last < 0) return;
  CPU_ZERO(&set);
  CPU_SET(last, &set);
  sched_setaffinity(0, sizeof set, &set);
}

constexpr int pairs = 11;

// Our loader and sox on the same file, A B A B, after one unmeasured run of
// each (the file in the page cache for both).
void BM_Paired(benchmark::State& state, const Format* f) {
  wrap_mp3();
  std::string path = (folder() / (std::string(f->name) + ".wav")).string();
  std::vector<std::string> ours = {KV_WAVE_LOAD_PROCESS, path};
  std::vector<std::string> sox = {"sox", "-D", path, "-b", "16", "-e", "signed-integer",
                                  "-t", "raw", "/dev/null"};
  Runs& o = process_runs[std::string("ours/") + f->name];
  Runs* x = f->sox != nullptr ? &process_runs[std::string("sox/") + f->name] : nullptr;
  for (auto _ : state) {
    Runs warm;
    if (!run_process(ours, warm) || (x != nullptr && !run_process(sox, warm))) {
      state.SkipWithError("a process failed");
      return;
    }
    for (int i = 0; i < pairs; ++i) {
      if (!run_process(ours, o)) state.SkipWithError("wave_load_process failed");
      if (x != nullptr && !run_process(sox, *x)) state.SkipWithError("sox failed");
    }
  }
  state.counters["ours_median_ms"] = pick(o.wall, 1) * 1e3;
  if (x != nullptr) {
    state.counters["sox_median_ms"] = pick(x->wall, 1) * 1e3;
    state.counters["ratio"] = pick(x->wall, 1) / pick(o.wall, 1);
  }
}

// One run of wave_load_process --memory on the format's file.
void BM_Memory(benchmark::State& state, const Format* f) {
  wrap_mp3();
  std::string path = (folder() / (std::string(f->name) + ".wav")).string();
  for (auto _ : state) {
    std::string cmd = std::string(KV_WAVE_LOAD_PROCESS) + " --memory '" + path + "'";
    FILE* p = popen(cmd.c_str(), "r");
    Memory m;
    int got = p == nullptr ? 0
                           : std::fscanf(p, "peak %lld held %lld file %lld converted %lld",
                                         &m.peak, &m.held, &m.file, &m.converted);
    if (p == nullptr || pclose(p) != 0 || got != 4) {
      state.SkipWithError("wave_load_process --memory failed");
      return;
    }
    memory_runs[f->name] = m;
    state.counters["peak_MB"] = m.peak / 1e6;
    state.counters["held_MB"] = m.held / 1e6;
  }
}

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
      int fd = open((std::string("gauges/KALVER/") + name).c_str(), O_RDONLY);
      if (fd < 0) continue;
      off_t size = lseek(fd, 0, SEEK_END);
      lseek(fd, 0, SEEK_SET);
      std::vector<char> bytes(static_cast<size_t>(size > 0 ? size : 0));
      if (!bytes.empty() && read(fd, bytes.data(), bytes.size()) < 0) bytes.clear();
      close(fd);
      benchmark::DoNotOptimize(bytes.data());
    }
  });
}

int register_all = [] {
  pin_to_one_core();  // everything this bench runs, on one core
  for (const Format& f : formats) {
    benchmark::RegisterBenchmark((std::string("convert/ours/") + f.name).c_str(), BM_Ours, &f)
        ->Unit(benchmark::kMillisecond);  // in process, warm: shown beside, not compared
    benchmark::RegisterBenchmark((std::string("convert/processes/") + f.name).c_str(), BM_Paired,
                                 &f)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark((std::string("memory/") + f.name).c_str(), BM_Memory, &f)
        ->Iterations(1);
  }
  benchmark::RegisterBenchmark("module_init/thirteen_voices", BM_ModuleInitThirteenVoices)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("module_init/plain_read_of_the_files", BM_ReadThirteenFiles)
      ->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
