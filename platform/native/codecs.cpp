// The native converter's decoders (see codecs.h).
#include "platform/native/codecs.h"

#include <malloc.h>
#include <mpg123.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

// A sample clipped to 16 bits, in a chain of predictions where clipping is
// rare: a branch the processor learns to pass over keeps the compare and the
// selects off the chain from one sample to the next.
int16_t clip16_rarely(int64_t v) {
  if (__builtin_expect(static_cast<uint64_t>(v + 32768) > 65535, 0)) return v < 0 ? -32768 : 32767;
  return static_cast<int16_t>(v);
}

// A wider signed sample held in 32 bits, to 16 bits: nearest, halves up.
// (v + 32768) >> 16 without leaving 32 bits: v >> 16, plus bit 15.
int16_t s32_round(int32_t v) {
  int32_t r = (v >> 16) + ((v >> 15) & 1);
  return static_cast<int16_t>(std::min(r, 32767));
}

// Floats scale by 2^31, truncated toward zero and clipped, then round as
// 32-bit integers do; NaN becomes 0. Written without branches to vectorise.
int16_t float_round(double x) {
  double scaled = x * 2147483648.0;
  scaled = x == x ? scaled : 0.0;
  scaled = std::min(std::max(scaled, -2147483648.0), 2147483647.0);
  return s32_round(static_cast<int32_t>(scaled));
}

// The same for a 32-bit float, in float arithmetic (twice the lanes of
// double): scaling by 2^31 is exact in float as in double, and no float lies
// between 2^31 - 128 and 2^31, so the ceiling 2^31 - 128 rounds as
// 2147483647 does. Every answer equals float_round's for the same value.
int16_t float32_round(float x) {
  float scaled = x * 2147483648.0f;
  scaled = x == x ? scaled : 0.0f;
  scaled = std::min(std::max(scaled, -2147483648.0f), 2147483520.0f);
  return s32_round(static_cast<int32_t>(scaled));
}

constexpr int16_t mulaw_sample(uint8_t code) {
  int u = static_cast<uint8_t>(~code);
  int exponent = (u >> 4) & 7;
  int magnitude = (((u & 0x0F) << 3) + 0x84) << exponent;
  return static_cast<int16_t>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

constexpr int16_t alaw_sample(uint8_t code) {
  int a = code ^ 0x55;
  int t = (a & 0x0F) << 4;
  int segment = (a & 0x70) >> 4;
  if (segment == 0)
    t += 8;
  else
    t = (t + 0x108) << (segment - 1);
  return static_cast<int16_t>((a & 0x80) ? t : -t);
}

template <int16_t (*F)(uint8_t)>
constexpr std::array<int16_t, 256> g711_table() {
  std::array<int16_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = F(static_cast<uint8_t>(i));
  return t;
}
constexpr auto mulaw_table = g711_table<mulaw_sample>();
constexpr auto alaw_table = g711_table<alaw_sample>();

constexpr int ima_step_table[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int ima_index_table[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int ima_max_index = 88;

constexpr int ms_max_delta = 1 << 21;  // 768 * 2^21 still fits in 32 bits
constexpr int ms_adapt_table[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                    768, 614, 512, 409, 307, 230, 230, 230};

int16_t read_s16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// The difference each 3-bit magnitude makes at each step index, computed as
// the coder does: step/8, plus step, step/2, step/4 for the bits set.
constexpr std::array<int32_t, 89 * 8> ima_diff_table = [] {
  std::array<int32_t, 89 * 8> t{};
  for (int i = 0; i < 89; ++i)
    for (int m = 0; m < 8; ++m) {
      int step = ima_step_table[i];
      int diff = step >> 3;
      if (m & 4) diff += step;
      if (m & 2) diff += step >> 1;
      if (m & 1) diff += step >> 2;
      t[i * 8 + m] = diff;
    }
  return t;
}();

struct ImaChannel {
  int sample;
  int index;
  int16_t next(int code) {
    int diff = ima_diff_table[index * 8 + (code & 7)];
    sample = std::clamp(code & 8 ? sample - diff : sample + diff, -32768, 32767);
    index = std::clamp(index + ima_index_table[code], 0, ima_max_index);
    return static_cast<int16_t>(sample);
  }
};

struct MsChannel {
  int coefficient1, coefficient2, delta, sample1, sample2;
  int16_t next(int code) {
    // Both products reach 2^30 (samples and coefficients of -32768): their
    // sum is taken wide, and the sample clips as every other one does.
    int64_t predicted = (int64_t{sample1} * coefficient1 + int64_t{sample2} * coefficient2) >> 8;
    int signed_code = code >= 8 ? code - 16 : code;
    int sample = clip16_rarely(predicted + signed_code * delta);
    // A hostile file can triple the delta at every code; the ceiling keeps
    // the product in 32 bits and lies far above any real encoder's deltas.
    delta = std::clamp((ms_adapt_table[code] * delta) >> 8, 16, ms_max_delta);
    sample2 = sample1;
    sample1 = sample;
    return static_cast<int16_t>(sample);
  }
};

std::string tag_name(uint16_t tag) {
  switch (tag) {
    case wave_format_pcm: return "PCM";
    case wave_format_ms_adpcm: return "MS ADPCM";
    case wave_format_ieee_float: return "IEEE float";
    case wave_format_alaw: return "A-law";
    case wave_format_mulaw: return "mu-law";
    case wave_format_ima_adpcm: return "IMA ADPCM";
    case wave_format_gsm610: return "GSM 6.10";
    case wave_format_mpeg_layer3: return "MPEG layer 3";
    case wave_format_extensible: return "extensible";
  }
  char b[32];
  std::snprintf(b, sizeof b, "format 0x%04X", tag);
  return b;
}

}  // namespace

void u8_to_s16(int16_t* out, const uint8_t* in, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>((in[i] - 128) * 256);
}

void s16le_to_s16(int16_t* out, const uint8_t* in, size_t count) {
  static_assert(std::endian::native == std::endian::little);
  std::memcpy(out, in, count * 2);
}

// s32_round of the sample as the top 24 of 32 bits, taken apart: the top two
// bytes as they are, plus the low byte's top bit (the half step), clipped at
// the top. The same answer for each of the 2^24 samples, in fewer steps.
void s24le_to_s16(int16_t* out, const uint8_t* in, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = in + 3 * i;
    int rounded = static_cast<int16_t>(p[1] | p[2] << 8) + (p[0] >> 7);
    out[i] = static_cast<int16_t>(std::min(rounded, 32767));
  }
}

void s32le_to_s16(int16_t* out, const uint8_t* in, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    int32_t v;
    std::memcpy(&v, in + 4 * i, 4);
    out[i] = s32_round(v);
  }
}

// The float loops are also built for AVX2, chosen when the library is loaded
// on a processor that has it: twice the lanes of the baseline's SSE2, where
// they are bound by arithmetic rather than memory (the integer ones are not).
// GCC's clones only: clang names a cloned definition apart from a plain
// declaration of it, so its builds (the fuzz targets) keep the baseline loop.
#if defined(__GNUC__) && !defined(__clang__)
#define KV_WIDE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define KV_WIDE_LOOP
#endif

KV_WIDE_LOOP void f32le_to_s16(int16_t* out, const uint8_t* in, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    float x;
    std::memcpy(&x, in + 4 * i, 4);
    out[i] = float32_round(x);
  }
}

KV_WIDE_LOOP void f64le_to_s16(int16_t* out, const uint8_t* in, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    double x;
    std::memcpy(&x, in + 8 * i, 8);
    out[i] = float_round(x);
  }
}

void alaw_to_s16(int16_t* out, const uint8_t* in, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = alaw_table[in[i]];
}

void mulaw_to_s16(int16_t* out, const uint8_t* in, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = mulaw_table[in[i]];
}

namespace {

// The block loops for a channel count known when compiled, so that each
// channel's state stays in registers: one of these per count, 1 and 2.
template <unsigned ch>
bool ima_blocks(int16_t* out, const uint8_t* in, size_t blocks, const AdpcmLayout& l) {
  const uint32_t per_block = l.samples_per_block;
  // Words of 8 codes after the headers, and what the last word holds.
  const uint32_t whole_words = (per_block - 1) / 8;
  const uint32_t last_codes = (per_block - 1) % 8;
  for (size_t b = 0; b < blocks; ++b, in += l.block_align, out += per_block * ch) {
    ImaChannel state[ch];
    for (unsigned c = 0; c < ch; ++c) {
      const uint8_t* h = in + 4 * c;
      if (h[2] > ima_max_index) return false;
      state[c] = {read_s16(h), h[2]};
      out[c] = static_cast<int16_t>(state[c].sample);
    }
    // Words of 8 codes, low nibble first, one word per channel in turn.
    const uint8_t* word = in + 4 * ch;
    int16_t* to = out + ch;
    for (uint32_t w = 0; w < whole_words; ++w, to += 8 * ch)
      for (unsigned c = 0; c < ch; ++c, word += 4)
        for (unsigned j = 0; j < 8; ++j)
          to[j * ch + c] = state[c].next(j & 1 ? word[j / 2] >> 4 : word[j / 2] & 0x0F);
    if (last_codes != 0)
      for (unsigned c = 0; c < ch; ++c, word += 4)
        for (unsigned j = 0; j < last_codes; ++j)
          to[j * ch + c] = state[c].next(j & 1 ? word[j / 2] >> 4 : word[j / 2] & 0x0F);
  }
  return true;
}

template <unsigned ch>
bool ms_blocks(int16_t* out, const uint8_t* in, size_t blocks, const AdpcmLayout& l) {
  const uint32_t per_block = l.samples_per_block;
  // Codes after the two header samples of every channel, two to a byte.
  const uint32_t codes = (per_block - 2) * ch;
  for (size_t b = 0; b < blocks; ++b, in += l.block_align, out += per_block * ch) {
    MsChannel state[ch];
    for (unsigned c = 0; c < ch; ++c) {
      uint8_t predictor = in[c];
      if (predictor >= l.coefficient_count) return false;
      state[c] = {l.coefficients[predictor][0], l.coefficients[predictor][1],
                  read_s16(in + ch + 2 * c), read_s16(in + 3 * ch + 2 * c),
                  read_s16(in + 5 * ch + 2 * c)};
      out[c] = static_cast<int16_t>(state[c].sample2);
      out[ch + c] = static_cast<int16_t>(state[c].sample1);
    }
    const uint8_t* data = in + 7 * ch;
    int16_t* to = out + 2 * ch;
    // High nibble, then low: in stereo the first channel's, then the second's.
    uint32_t i = 0;
    for (; i + 1 < codes; i += 2, ++data) {
      to[i] = state[0].next(*data >> 4);
      to[i + 1] = state[ch - 1].next(*data & 0x0F);
    }
    if (i < codes) to[i] = state[0].next(*data >> 4);  // mono: an odd count of codes
  }
  return true;
}

}  // namespace

bool ima_adpcm_to_s16(int16_t* out, const uint8_t* in, size_t blocks, const AdpcmLayout& l) {
  return l.channels == 1 ? ima_blocks<1>(out, in, blocks, l) : ima_blocks<2>(out, in, blocks, l);
}

bool ms_adpcm_to_s16(int16_t* out, const uint8_t* in, size_t blocks, const AdpcmLayout& l) {
  return l.channels == 1 ? ms_blocks<1>(out, in, blocks, l) : ms_blocks<2>(out, in, blocks, l);
}

LayoutOrReason adpcm_layout(const PlatformWaveFormat* f) {
  const auto* extra = reinterpret_cast<const uint8_t*>(f) + sizeof(PlatformWaveFormat);
  AdpcmLayout l;
  l.channels = f->channels;
  l.block_align = f->block_align;
  if (f->channels < 1 || f->channels > 2) return {{}, "ADPCM needs 1 or 2 channels"};
  if (f->bits_per_sample != 4) return {{}, "ADPCM needs 4 bits per sample"};
  if (f->extra_size < 2) return {{}, "ADPCM format lacks its samples per block"};
  l.samples_per_block = static_cast<uint16_t>(extra[0] | extra[1] << 8);
  const uint32_t ch = f->channels;
  if (f->format_tag == wave_format_ima_adpcm) {
    if (f->block_align < 4 * ch || (f->block_align - 4 * ch) % (4 * ch) != 0)
      return {{}, "IMA ADPCM block alignment does not fit its channels"};
    uint32_t most = 1 + (f->block_align - 4 * ch) * 2 / ch;
    if (l.samples_per_block < 1 || l.samples_per_block > most)
      return {{}, "IMA ADPCM samples per block do not fit its block"};
    return {l, ""};
  }
  if (f->block_align < 7 * ch) return {{}, "MS ADPCM block shorter than its header"};
  uint32_t most = 2 + (f->block_align - 7 * ch) * 2 / ch;
  if (l.samples_per_block < 2 || l.samples_per_block > most)
    return {{}, "MS ADPCM samples per block do not fit its block"};
  if (f->extra_size < 4) return {{}, "MS ADPCM format lacks its coefficient count"};
  uint32_t count = static_cast<uint16_t>(extra[2] | extra[3] << 8);
  if (count < 1 || count > 256 || f->extra_size < 4 + 4 * count)
    return {{}, "MS ADPCM coefficient table does not fit its format"};
  l.coefficient_count = static_cast<uint16_t>(count);
  for (uint32_t i = 0; i < count; ++i) {
    l.coefficients[i][0] = read_s16(extra + 4 + 4 * i);
    l.coefficients[i][1] = read_s16(extra + 6 + 4 * i);
  }
  return {l, ""};
}

std::optional<size_t> mp3_to_s16(int16_t* out, size_t capacity, const uint8_t* in, size_t bytes,
                                 uint32_t rate, uint16_t channels) {
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (h == nullptr) return std::nullopt;
  // The decoder's working memory, near a megabyte of the heap, is given back
  // with it: a voice keeps its samples and nothing of the decoder's.
  struct Closer {
    mpg123_handle* h;
    ~Closer() {
      mpg123_delete(h);
      malloc_trim(0);
    }
  } closer{h};
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_param(h, MPG123_VERBOSE, 0, 0);
  // Every rate and both layouts are allowed, so that the decoder gives the
  // stream as it is: asked for one rate and layout only, it would resample
  // and remix a stream of another, and a mismatch would pass unseen.
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (size_t i = 0; i < rate_count; ++i)
    mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open_feed(h) != MPG123_OK) return std::nullopt;
  size_t written = 0;
  bool fed = false;
  bool any_format = false;
  for (;;) {
    size_t done = 0;
    int r = mpg123_decode(h, fed ? nullptr : in, fed ? 0 : bytes,
                          reinterpret_cast<unsigned char*>(out + written),
                          (capacity - written) * sizeof(int16_t), &done);
    fed = true;
    written += done / sizeof(int16_t);
    if (r == MPG123_NEW_FORMAT) {
      long got_rate = 0;
      int got_channels = 0, encoding = 0;
      mpg123_getformat(h, &got_rate, &got_channels, &encoding);
      if (got_rate != static_cast<long>(rate) || got_channels != channels) return std::nullopt;
      any_format = true;
      continue;
    }
    if (r == MPG123_OK && written < capacity) continue;
    if (r == MPG123_OK || r == MPG123_NEED_MORE || r == MPG123_DONE) break;
    return std::nullopt;
  }
  if (!any_format) return std::nullopt;
  return written;
}

std::string describe_wave_format(const PlatformWaveFormat* f) {
  uint16_t tag = f->format_tag;
  std::string name = tag_name(tag);
  if (tag == wave_format_extensible && f->extra_size >= 22) {
    const auto* extra = reinterpret_cast<const uint8_t*>(f) + sizeof(PlatformWaveFormat);
    name += " " + tag_name(static_cast<uint16_t>(extra[6] | extra[7] << 8));
    tag = static_cast<uint16_t>(extra[6] | extra[7] << 8);
  }
  char b[128];
  const char* layout = f->channels == 1 ? "mono" : f->channels == 2 ? "stereo" : "";
  if (tag == wave_format_pcm || tag == wave_format_ieee_float)
    std::snprintf(b, sizeof b, " %u-bit", f->bits_per_sample);
  else
    b[0] = '\0';
  name += b;
  if (*layout)
    std::snprintf(b, sizeof b, " %s %u Hz", layout, f->samples_per_sec);
  else
    std::snprintf(b, sizeof b, " %u channels %u Hz", f->channels, f->samples_per_sec);
  return name + b;
}
