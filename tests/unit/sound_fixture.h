// Wave-file fixtures built in the tests, working folders for them, and the
// module started on the native platform.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/native/control.h"
#include "platform/platform.h"
#include "sound/voices.h"

namespace fixture {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

struct Chunk {
  std::string id;
  std::vector<uint8_t> body;
  uint32_t claimed = UINT32_MAX;  // the size field; UINT32_MAX: the body's size
};

// The 16 bytes of a "fmt " chunk.
inline std::vector<uint8_t> fmt16(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align,
                                  uint16_t bits, uint32_t avg = 0) {
  std::vector<uint8_t> b;
  put16(b, tag);
  put16(b, channels);
  put32(b, rate);
  put32(b, avg ? avg : rate * align);
  put16(b, align);
  put16(b, bits);
  return b;
}

// fmt16 followed by an extra size and its bytes.
inline std::vector<uint8_t> fmt_ex(std::vector<uint8_t> head, const std::vector<uint8_t>& extra) {
  put16(head, static_cast<uint32_t>(extra.size()));
  head.insert(head.end(), extra.begin(), extra.end());
  return head;
}

// A RIFF file of the given form holding the chunks, each padded to even size.
inline std::vector<uint8_t> riff(const std::vector<Chunk>& chunks, const std::string& form = "WAVE",
                                 const std::string& riff_id = "RIFF") {
  std::vector<uint8_t> body(form.begin(), form.end());
  for (const Chunk& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    put32(body, c.claimed == UINT32_MAX ? static_cast<uint32_t>(c.body.size()) : c.claimed);
    body.insert(body.end(), c.body.begin(), c.body.end());
    if (c.body.size() & 1) body.push_back(0);
  }
  std::vector<uint8_t> out(riff_id.begin(), riff_id.end());
  put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline std::vector<uint8_t> wav(const std::vector<uint8_t>& fmt, const std::vector<uint8_t>& data) {
  return riff({{"fmt ", fmt}, {"data", data}});
}

inline void write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline std::vector<int16_t> as_s16(const std::vector<uint8_t>& b) {
  std::vector<int16_t> s(b.size() / 2);
  std::memcpy(s.data(), b.data(), s.size() * 2);
  return s;
}

// A fresh folder made current for the test's life; the previous one comes back.
class Folder {
 public:
  explicit Folder(const std::string& name) {
    old_ = std::filesystem::current_path();
    path_ = std::filesystem::temp_directory_path() /
            ("kv_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~Folder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }
  std::string path(const std::string& rel) const { return (path_ / rel).string(); }

 private:
  std::filesystem::path old_, path_;
};

// A fresh folder holding the built wave files as gauges/KALVER/, made current.
class SimFolder : public Folder {
 public:
  explicit SimFolder(const std::string& name = "sim") : Folder(name) {
    std::filesystem::create_directories("gauges/KALVER");
    for (const auto& e : std::filesystem::directory_iterator(KV_SIM_DIR "/gauges/KALVER"))
      std::filesystem::copy_file(e.path(), "gauges/KALVER" / e.path().filename());
  }
};

// The module started as the host starts it: the platform reset, the main
// window named (none for a null title), the faults switched on, module_init.
inline void start_module(const char* title = host_window_title,
                         const char* class_name = host_window_class,
                         const NativeFaults& faults = {}) {
  native_platform_reset();
  if (title != nullptr) native_window_set(title, class_name);
  native_faults_set(faults);
  module_init();
}

// Runs a shell command; true when it exits 0.
inline bool sh(const std::string& command) {
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// `f()`, which must return within `seconds`: one that does not would hang
// the module's start, so the test process ends there with a message.
template <class F>
auto returns_within(int seconds, const std::string& what, F f) {
  auto done = std::async(std::launch::async, f);
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "%s: still running after %d s\n", what.c_str(), seconds);
    std::_Exit(1);
  }
  return done.get();
}

// The peak resident memory of this process so far, in bytes.
inline uint64_t peak_resident_bytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<uint64_t>(u.ru_maxrss) * 1024;
}

}  // namespace fixture
