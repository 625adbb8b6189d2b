// wavegen: makes the module's thirteen wave files.
//
//   wavegen OUTDIR
//
// The chime, the avionics tone, the fan noise and the generator hum are
// synthesised here (the last two as seamless loops: every partial makes a
// whole number of cycles over the loop). The call-outs are spoken by espeak-ng
// and shaped by sox. Each file is then written in its own format (docs/sounds.md)
// by this tool (PCM), by sox (ADPCM, G.711, GSM 6.10) or by lame (MPEG layer 3,
// wrapped here in a wave file). Everything is deterministic: no random source
// but a fixed-seed generator, sox without dither.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Failure {
  std::string what;
};

using Signal = std::vector<float>;  // -1..1, interleaved when stereo

struct Wav {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::vector<uint8_t> extra;  // bytes after the extra size (non-PCM only)
  std::vector<uint8_t> data;
  uint16_t block_align() const { return static_cast<uint16_t>(tag == 0x55 ? 1 : channels * bits / 8); }
  uint32_t avg_bytes = 0;  // 0: rate × block alignment
};

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw Failure{"cannot write " + path};
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw Failure{"cannot read " + path};
  return {std::istreambuf_iterator<char>(f), {}};
}

void write_wav(const std::string& path, const Wav& w) {
  std::vector<uint8_t> fmt;
  put16(fmt, w.tag);
  put16(fmt, w.channels);
  put32(fmt, w.rate);
  put32(fmt, w.avg_bytes ? w.avg_bytes : w.rate * w.block_align());
  put16(fmt, w.block_align());
  put16(fmt, w.bits);
  if (w.tag != 1) {
    put16(fmt, static_cast<uint32_t>(w.extra.size()));
    fmt.insert(fmt.end(), w.extra.begin(), w.extra.end());
  }
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  size_t pad = w.data.size() & 1;
  put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + w.data.size() + pad));
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  put32(out, static_cast<uint32_t>(fmt.size()));
  out.insert(out.end(), fmt.begin(), fmt.end());
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  put32(out, static_cast<uint32_t>(w.data.size()));
  out.insert(out.end(), w.data.begin(), w.data.end());
  if (pad) out.push_back(0);
  write_file(path, out);
}

Wav pcm(const Signal& s, uint16_t channels, uint32_t rate, uint16_t bits) {
  Wav w;
  w.channels = channels;
  w.rate = rate;
  w.bits = bits;
  for (float x : s) {
    float c = std::fmax(-1.0f, std::fmin(1.0f, x));
    if (bits == 8)
      w.data.push_back(static_cast<uint8_t>(std::lrint(c * 127.0f) + 128));
    else
      put16(w.data, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(c * 32767.0f))));
  }
  return w;
}

// A fixed-seed generator for the noise partials' phases and levels.
struct Lcg {
  uint32_t state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

constexpr double two_pi = 2 * std::numbers::pi;

// Fan noise: 1 s of many partials at whole hertz, a broad hump of rushing air
// around 600 Hz and a blade tone at 180 Hz; loops without a seam.
Signal fan(uint32_t rate) {
  Signal s(rate, 0.0f);
  Lcg rng;
  for (int f = 40; f < 4000; f += 3) {
    double level = std::exp(-std::pow(std::log(f / 600.0), 2) / 1.2) * (0.5 + rng.next());
    double phase = two_pi * rng.next();
    for (uint32_t n = 0; n < rate; ++n)
      s[n] += static_cast<float>(level * std::sin(two_pi * f * n / rate + phase));
  }
  for (uint32_t n = 0; n < rate; ++n) s[n] += static_cast<float>(3.0 * std::sin(two_pi * 180 * n / rate));
  float peak = 0;
  for (float x : s) peak = std::fmax(peak, std::fabs(x));
  for (float& x : s) x *= 0.5f / peak;
  return s;
}

// Generator hum: 400 Hz with odd harmonics, 1 s, loops without a seam.
Signal dc_gen(uint32_t rate) {
  Signal s(rate);
  for (uint32_t n = 0; n < rate; ++n) {
    double t = static_cast<double>(n) / rate;
    s[n] = static_cast<float>(0.30 * std::sin(two_pi * 400 * t) + 0.10 * std::sin(two_pi * 1200 * t) +
                              0.05 * std::sin(two_pi * 2000 * t) + 0.08 * std::sin(two_pi * 120 * t));
  }
  return s;
}

// A two-tone chime, stereo, decaying over 1.5 s.
Signal chime(uint32_t rate) {
  const uint32_t n_total = rate * 3 / 2;
  Signal s(2 * n_total);
  for (uint32_t n = 0; n < n_total; ++n) {
    double t = static_cast<double>(n) / rate;
    double hi = t < 0.0 ? 0 : std::exp(-3.0 * t) * std::sin(two_pi * 1047 * t);
    double t2 = t - 0.35;
    double lo = t2 < 0.0 ? 0 : std::exp(-3.0 * t2) * std::sin(two_pi * 784 * t2);
    double attack = std::fmin(1.0, t / 0.005);
    s[2 * n] = static_cast<float>(attack * (0.45 * hi + 0.30 * lo));
    s[2 * n + 1] = static_cast<float>(attack * (0.30 * hi + 0.45 * lo));
  }
  return s;
}

// Three short 1000 Hz beeps.
Signal avionics_tone(uint32_t rate) {
  Signal s(rate);
  for (uint32_t n = 0; n < rate; ++n) {
    double t = static_cast<double>(n) / rate;
    double within = std::fmod(t, 0.3);
    bool on = within < 0.18 && t < 0.9;
    double edge = std::fmin(1.0, std::fmin(within, 0.18 - within) / 0.004);
    s[n] = on ? static_cast<float>(0.6 * edge * std::sin(two_pi * 1000 * t)) : 0.0f;
  }
  return s;
}

void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw Failure{"command failed: " + command};
}

std::string quote(const std::string& s) { return "'" + s + "'"; }

// A call-out spoken and shaped as through a cockpit speaker, as 16-bit PCM at `rate`.
std::string speak(const std::string& tmp, const std::string& name, const std::string& text,
                  uint32_t rate, uint16_t channels) {
  std::string raw = tmp + "/" + name + ".speech.wav";
  std::string shaped = tmp + "/" + name + ".shaped.wav";
  run("espeak-ng -v en-us -s 150 -p 40 -w " + quote(raw) + " " + quote(text));
  run("sox -D -R " + quote(raw) + " -b 16 -c " + std::to_string(channels) + " " + quote(shaped) +
      " highpass 300 lowpass 3400 gain -n -3 rate " + std::to_string(rate) + " pad 0 0.1");
  return shaped;
}

// Re-encodes a 16-bit PCM file with sox; `encoding` is sox's -e name.
void sox_encode(const std::string& in, const std::string& out, const std::string& encoding) {
  run("sox -D -R " + quote(in) + " -e " + encoding + " " + quote(out));
}

// GSM 6.10 wave files must state floor(rate × 65 / 320) bytes per second.
void fix_gsm_byte_rate(const std::string& path) {
  std::vector<uint8_t> b = read_file(path);
  if (b.size() < 36 || std::memcmp(b.data() + 12, "fmt ", 4) != 0 || (b[20] | b[21] << 8) != 0x31)
    throw Failure{path + ": not the GSM wave file sox was to write"};
  uint32_t rate = b[24] | b[25] << 8 | b[26] << 16 | static_cast<uint32_t>(b[27]) << 24;
  uint32_t exact = static_cast<uint32_t>(uint64_t{rate} * 65 / 320);
  for (int i = 0; i < 4; ++i) b[28 + i] = static_cast<uint8_t>(exact >> (8 * i));
  write_file(path, b);
}

// MPEG layer 3 by lame, in a wave file of tag 0x55 (MPEGLAYER3WAVEFORMAT).
void mp3_encode(const std::string& in, const std::string& out, const std::string& tmp,
                uint32_t rate, uint32_t kbps) {
  std::string mp3 = tmp + "/encoded.mp3";
  run("lame --quiet --noreplaygain -t -m m --cbr -b " + std::to_string(kbps) + " " + quote(in) +
      " " + quote(mp3));
  Wav w;
  w.tag = 0x55;
  w.channels = 1;
  w.rate = rate;
  w.bits = 0;
  w.avg_bytes = kbps * 1000 / 8;
  uint32_t frame_samples = rate >= 32000 ? 1152 : 576;
  uint32_t block = 144 * kbps * 1000 / rate * frame_samples / 1152;
  put16(w.extra, 1);      // id: MPEG layer 3
  put32(w.extra, 2);      // flags: padding off
  put16(w.extra, block);  // block size
  put16(w.extra, 1);      // frames per block
  put16(w.extra, 1393);   // codec delay
  w.data = read_file(mp3);
  write_wav(out, w);
}

struct Spoken {
  const char* file;
  const char* text;
  uint32_t rate;
  uint16_t channels;
  const char* encoding;  // sox's name, "mp3" for lame, "pcm16"
};

constexpr Spoken spoken[] = {
    {"pullup.wav", "pull up!", 22050, 1, "ima-adpcm"},
    {"terrain.wav", "terrain", 22050, 1, "ms-adpcm"},
    {"too_low_terrain.wav", "too low, terrain", 11025, 1, "gsm-full-rate"},
    {"too_low_gear.wav", "too low, gear", 8000, 1, "mu-law"},
    {"too_low_flap.wav", "too low, flaps", 22050, 1, "mp3"},
    {"sink_rate.wav", "sink rate", 11025, 2, "ima-adpcm"},
    {"glide_slope.wav", "glide slope", 11025, 1, "ms-adpcm"},
    {"tcas.wav", "T-CAS system test, OK", 16000, 1, "pcm16"},
    {"alt.wav", "altitude", 16000, 1, "mp3"},
};

void generate(const std::string& out) {
  mkdir(out.c_str(), 0755);
  std::string tmp = out + "/.wavegen";
  mkdir(tmp.c_str(), 0755);

  write_wav(out + "/FAN.wav", pcm(fan(22050), 1, 22050, 16));
  write_wav(out + "/DC_GEN.wav", pcm(dc_gen(22050), 1, 22050, 8));
  write_wav(out + "/CS.wav", pcm(chime(44100), 2, 44100, 16));
  write_wav(tmp + "/ap_warn.wav", pcm(avionics_tone(8000), 1, 8000, 16));
  sox_encode(tmp + "/ap_warn.wav", out + "/ap_warn.wav", "a-law");

  for (const Spoken& s : spoken) {
    std::string shaped = speak(tmp, s.file, s.text, s.rate, s.channels);
    std::string target = out + "/" + s.file;
    std::string e = s.encoding;
    if (e == "pcm16")
      run("cp " + quote(shaped) + " " + quote(target));
    else if (e == "mp3")
      mp3_encode(shaped, target, tmp, s.rate, 32);
    else
      sox_encode(shaped, target, e);
    if (e == "gsm-full-rate") fix_gsm_byte_rate(target);
  }
  run("rm -rf " + quote(tmp));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::printf(
        "usage: wavegen OUTDIR\n"
        "Writes the module's thirteen wave files (FAN.wav ... alt.wav) into OUTDIR,\n"
        "using espeak-ng, sox and lame; see docs/sounds.md for their formats.\n");
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "wavegen: expected one argument, the output folder (try --help)\n");
    return 2;
  }
  try {
    generate(argv[1]);
  } catch (const Failure& f) {
    std::fprintf(stderr, "wavegen: %s\n", f.what.c_str());
    return 2;
  }
  return 0;
}
