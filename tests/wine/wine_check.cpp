// wine_check: the native side of the Wine suite (tests/wine/suite.sh).
//
//   wine_check pack PACK                  every bitmap of the native pack: "id W H"
//   wine_check wave IN OUT                our loader's samples of one wave file
//   wine_check compare A B CH [--align N] [--tolerance T | --snr DB]
//                                         two 16-bit sample files: every sample
//                                         within T steps (default 1), or the
//                                         difference DB below the signal; with
//                                         --align, the best shift of up to N
//                                         frames first
//   wine_check tone CAPTURE FREQ          where a tone of FREQ Hz sounds in a
//                                         16-bit WAV recording: "on S off S"
//
// Exit status: 0, 1 when a comparison fails, 2 with a one-line reason on bad
// input.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/pack.h"

int wave_dump(const char* in, const char* out);

namespace {

struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw BadInput(path + ": cannot read");
  return {std::istreambuf_iterator<char>(f), {}};
}

std::vector<int16_t> samples_of(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

long number(const char* text, const char* what) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0) throw BadInput(std::string("expected ") + what +
                                                           ", got \"" + text + "\"");
  return v;
}

int cmd_pack(const char* path) {
  ResourcePack pack = ResourcePack::load(path);
  for (const auto& [id, b] : pack.all())
    std::printf("%" PRId32 " %" PRIu32 " %" PRIu32 "\n", id, b.width, b.height);
  return 0;
}

// a against b shifted by `shift` frames (b's frame i against a's frame
// i + shift), over the frames both hold: the largest difference, the mean
// difference and the signal-to-difference ratio in dB.
struct Diff {
  int max = 0;
  double mean = 0;
  double snr_db = 0;
  size_t frames = 0;
};
Diff difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t channels,
                long shift) {
  Diff d;
  long fa = static_cast<long>(a.size() / channels), fb = static_cast<long>(b.size() / channels);
  long first = std::max(0L, -shift), last = std::min(fb, fa - shift);
  double sum = 0, signal = 0, noise = 0;
  for (long i = first; i < last; ++i)
    for (size_t c = 0; c < channels; ++c) {
      int x = a[(i + shift) * channels + c], y = b[i * channels + c];
      d.max = std::max(d.max, std::abs(x - y));
      sum += std::abs(x - y);
      signal += double(y) * y;
      noise += double(x - y) * (x - y);
    }
  d.frames = last > first ? static_cast<size_t>(last - first) : 0;
  d.mean = d.frames ? sum / static_cast<double>(d.frames * channels) : 0;
  d.snr_db = noise > 0 ? 10 * std::log10(signal / noise) : 999;
  return d;
}

// Passes when the files hold the same number of frames (or, aligned, share
// some) and every sample is within `tolerance` steps, or with `snr_db` set,
// when the difference stays that far below the signal.
struct CompareOptions {
  long align = 0;
  long tolerance = 1;
  double snr_db = 0;
};

int cmd_compare(const char* pa, const char* pb, long channels, const CompareOptions& o) {
  if (channels < 1 || channels > 8) throw BadInput("expected a channel count 1 to 8");
  auto a = samples_of(read_file(pa)), b = samples_of(read_file(pb));
  long best_shift = 0;
  Diff best = difference(a, b, static_cast<size_t>(channels), 0);
  for (long s = -o.align; s <= o.align; ++s) {
    Diff d = difference(a, b, static_cast<size_t>(channels), s);
    if (d.frames > 0 && d.mean < best.mean) {
      best = d;
      best_shift = s;
    }
  }
  bool same_length = o.align > 0 || a.size() == b.size();
  std::printf("frames %zu/%zu shift %ld max_diff %d mean_diff %.3f snr %.1f dB\n",
              a.size() / channels, b.size() / channels, best_shift, best.max, best.mean,
              best.snr_db);
  bool close = o.snr_db > 0 ? best.snr_db >= o.snr_db : best.max <= o.tolerance;
  return same_length && best.frames > 0 && close ? 0 : 1;
}

// A 16-bit PCM WAV file's first channel, as doubles in -1..1.
struct Recording {
  uint32_t rate = 0;
  std::vector<double> mono;
};
Recording read_recording(const std::string& path) {
  auto bytes = read_file(path);
  auto u16 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(&bytes[8], "WAVE", 4))
    throw BadInput(path + ": not a RIFF wave file");
  Recording r;
  uint32_t channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = u32(at + 4);
    size_t body = at + 8;
    // A recording stopped early may claim more data than it holds.
    size_t avail = std::min<size_t>(size, bytes.size() - body);
    if (!std::memcmp(&bytes[at], "fmt ", 4) && avail >= 16) {
      channels = u16(body + 2);
      r.rate = u32(body + 4);
      bits = u16(body + 14);
    } else if (!std::memcmp(&bytes[at], "data", 4)) {
      if (bits != 16 || channels == 0) throw BadInput(path + ": not 16-bit PCM");
      for (size_t i = body; i + 2 * channels <= body + avail; i += 2 * channels)
        r.mono.push_back(static_cast<int16_t>(u16(i)) / 32768.0);
      return r;
    }
    at = body + size + (size & 1);
  }
  throw BadInput(path + ": no data chunk");
}

// Stretches of the recording where the tone's amplitude stays above a tenth of
// full scale, from 20 ms windows every 5 ms; gaps under 60 ms are bridged (the
// tone may be keyed). Times are seconds from the recording's first sample.
int cmd_tone(const char* path, long freq) {
  Recording r = read_recording(path);
  if (r.rate == 0) throw BadInput(std::string(path) + ": no sample rate");
  size_t window = r.rate / 50, hop = r.rate / 200;
  double w = 2 * std::numbers::pi * static_cast<double>(freq) / r.rate;
  double coeff = 2 * std::cos(w);
  std::vector<std::pair<double, double>> spans;
  bool on = false;
  double start = 0, last_on = 0;
  for (size_t at = 0; at + window <= r.mono.size(); at += hop) {
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < window; ++i) {
      double s0 = r.mono[at + i] + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    double amplitude = 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2)) / window;
    double t = static_cast<double>(at) / r.rate;
    if (amplitude >= 0.1) {
      if (!on) {
        if (!spans.empty() && t - spans.back().second < 0.06) {
          start = spans.back().first;
          spans.pop_back();
        } else {
          start = t;
        }
        on = true;
      }
      last_on = t + static_cast<double>(window) / r.rate;
    } else if (on) {
      spans.emplace_back(start, last_on);
      on = false;
    }
  }
  if (on) spans.emplace_back(start, last_on);
  for (auto [a, b] : spans) std::printf("on %.3f off %.3f\n", a, b);
  std::printf("length %.3f\n", static_cast<double>(r.mono.size()) / r.rate);
  return 0;
}

int usage(FILE* to) {
  std::fprintf(to,
               "usage: wine_check pack PACK | wave IN OUT | compare A B CHANNELS [--align N]"
               " [--tolerance T | --snr DB]"
               " | tone CAPTURE.wav FREQ\n");
  return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr);
  std::string verb = argv[1];
  try {
    if (verb == "--help" || verb == "-h") return usage(stdout);
    if (verb == "pack" && argc == 3) return cmd_pack(argv[2]);
    if (verb == "wave" && argc == 4) return wave_dump(argv[2], argv[3]);
    if (verb == "compare" && argc >= 5) {
      CompareOptions o;
      for (int i = 5; i < argc; i += 2) {
        if (i + 1 >= argc) throw BadInput(std::string(argv[i]) + " needs a value");
        std::string flag = argv[i];
        if (flag == "--align") o.align = number(argv[i + 1], "a number of frames");
        else if (flag == "--tolerance") o.tolerance = number(argv[i + 1], "a number of steps");
        else if (flag == "--snr") o.snr_db = static_cast<double>(number(argv[i + 1], "dB"));
        else throw BadInput("unknown option \"" + flag + "\"");
      }
      return cmd_compare(argv[2], argv[3], number(argv[4], "a channel count"), o);
    }
    if (verb == "tone" && argc == 4) return cmd_tone(argv[2], number(argv[3], "a frequency in Hz"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wine_check %s: %s\n", verb.c_str(), e.what());
    return 2;
  }
  std::fprintf(stderr, "wine_check: bad arguments to \"%s\"\n", verb.c_str());
  return usage(stderr);
}
