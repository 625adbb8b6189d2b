// GSM 6.10 full-rate decoding (ETSI GSM 06.10), in its wave form: blocks of
// 65 bytes holding two frames of 260 bits each, packed low bit first. Every
// step is the standard's fixed-point arithmetic, so the samples are those of
// any bit-exact decoder (libgsm's, which sox uses, among them).
//
// Per frame: 8 log-area ratios, then 4 sub-frames of 40 samples, each a lag,
// a gain, a grid position, a block maximum and 13 pulses. A sub-frame's pulses
// are placed on the grid (RPE decoding), the long-term predictor adds the
// lagged past (long-term synthesis), and the frame's 160 samples go through
// the 8-stage lattice filter with coefficients interpolated from the last
// frame's (short-term synthesis), then de-emphasis and truncation.
#include <algorithm>
#include <cstring>

#include "platform/native/codecs.h"

namespace {

constexpr int16_t word_min = -32768;
constexpr int16_t word_max = 32767;

int16_t saturate(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, word_min, word_max));
}
// The same for the filters' chains from sample to sample, where a sum leaves
// the word's range rarely: a branch the processor passes over keeps the
// compare and the selects off the chain.
int32_t saturate_rarely(int32_t v) {
  if (__builtin_expect(static_cast<uint32_t>(v - word_min) > 0xFFFF, 0))
    return v < 0 ? word_min : word_max;
  return v;
}

int16_t add(int16_t a, int16_t b) { return saturate(int32_t{a} + b); }
int16_t sub(int16_t a, int16_t b) { return saturate(int32_t{a} - b); }
// (a * b) / 2^15, rounded; used only where one factor is a positive constant.
int16_t mult_r(int16_t a, int16_t b) {
  return static_cast<int16_t>((int32_t{a} * b + 16384) >> 15);
}
// Shifts by a signed count, as the standard's arithmetic defines them.
int16_t shift_right(int16_t a, int n) {
  if (n >= 16) return static_cast<int16_t>(-(a < 0));
  if (n <= -16) return 0;
  if (n < 0) return static_cast<int16_t>(a << -n);
  return static_cast<int16_t>(a >> n);
}
int16_t shift_left(int16_t a, int n) {
  if (n >= 16) return 0;
  if (n <= -16) return static_cast<int16_t>(-(a < 0));
  if (n < 0) return shift_right(a, -n);
  return static_cast<int16_t>(a << n);
}

constexpr int16_t fac[8] = {18431, 20479, 22527, 24575, 26623, 28671, 30719, 32767};
constexpr int16_t qlb[4] = {3277, 11469, 21299, 32767};
// Per log-area ratio: its smallest code, its offset and its scale's inverse.
constexpr int16_t lar_mic[8] = {-32, -32, -16, -16, -8, -8, -4, -4};
constexpr int16_t lar_b[8] = {0, 0, 2048, -2560, 94, -1792, -341, -1144};
constexpr int16_t lar_inva[8] = {13107, 13107, 13107, 13107, 19223, 17476, 31454, 29708};
constexpr int lar_bits[8] = {6, 6, 5, 5, 4, 4, 3, 3};

struct Frame {
  int16_t larc[8];
  int16_t nc[4], bc[4], mc[4], xmaxc[4];
  int16_t xmc[4][13];
};

// Reads bits low first from a byte string.
struct Bits {
  const uint8_t* at;
  uint32_t held = 0;
  int count = 0;
  int16_t take(int n) {
    while (count < n) {
      held |= uint32_t{*at++} << count;
      count += 8;
    }
    auto v = static_cast<int16_t>(held & ((1u << n) - 1));
    held >>= n;
    count -= n;
    return v;
  }
};

void unpack(Bits& bits, Frame& f) {
  for (int i = 0; i < 8; ++i) f.larc[i] = bits.take(lar_bits[i]);
  for (int j = 0; j < 4; ++j) {
    f.nc[j] = bits.take(7);
    f.bc[j] = bits.take(2);
    f.mc[j] = bits.take(2);
    f.xmaxc[j] = bits.take(6);
    for (int16_t& x : f.xmc[j]) x = bits.take(3);
  }
}

// RPE decoding: the block maximum's exponent and mantissa scale the 13
// pulses, which land on every third sample from the grid position.
void rpe_decoding(int16_t xmaxc, int16_t mc, const int16_t* xmc, int16_t* erp) {
  int16_t exp = 0;
  if (xmaxc > 15) exp = static_cast<int16_t>((xmaxc >> 3) - 1);
  int16_t mant = static_cast<int16_t>(xmaxc - (exp << 3));
  if (mant == 0) {
    exp = -4;
    mant = 7;
  } else {
    while (mant <= 7) {
      mant = static_cast<int16_t>(mant << 1 | 1);
      --exp;
    }
    mant = static_cast<int16_t>(mant - 8);
  }
  const int16_t scale = fac[mant];
  const int16_t shift = sub(6, exp);
  const int16_t round = shift_left(1, sub(shift, 1));
  std::fill(erp, erp + 40, int16_t{0});
  for (int i = 0; i < 13; ++i) {
    auto pulse = static_cast<int16_t>(((xmc[i] << 1) - 7) << 12);
    erp[mc + 3 * i] = shift_right(add(mult_r(scale, pulse), round), shift);
  }
}

void lar_to_rp(int16_t* lar) {
  for (int i = 0; i < 8; ++i) {
    int16_t magnitude = lar[i] < 0 ? (lar[i] == word_min ? word_max : static_cast<int16_t>(-lar[i]))
                                   : lar[i];
    int16_t r = magnitude < 11059   ? static_cast<int16_t>(magnitude << 1)
                : magnitude < 20070 ? static_cast<int16_t>(magnitude + 11059)
                                    : add(static_cast<int16_t>(magnitude >> 2), 26112);
    lar[i] = lar[i] < 0 ? static_cast<int16_t>(-r) : r;
  }
}

}  // namespace

struct GsmDecoder {
  int16_t dp0[280] = {};  // the last 120 samples of residual, then a sub-frame's 40
  int16_t larpp[2][8] = {};
  int j = 0;
  int16_t nrp = 40;
  int16_t v[9] = {};
  int16_t msr = 0;

  // The 8-stage lattice over `k` samples with reflection coefficients `rrp`,
  // its state held in registers: the standard's steps with every value kept
  // within a word, as int32. Its products need no case for -1 times -1: a
  // reflection coefficient lies within -32767..32767 (lar_to_rp).
  void synthesis(const int16_t* rrp, int k, const int16_t* wt, int16_t* sr) {
    int32_t r[8], u[9];
    for (int i = 0; i < 8; ++i) r[i] = rrp[i];
    for (int i = 0; i < 9; ++i) u[i] = v[i];
    for (int n = 0; n < k; ++n) {
      int32_t sri = wt[n];
      for (int i = 7; i >= 0; --i) {
        sri = saturate_rarely(sri - ((r[i] * u[i] + 16384) >> 15));
        u[i + 1] = saturate_rarely(u[i] + ((r[i] * sri + 16384) >> 15));
      }
      u[0] = sri;
      sr[n] = static_cast<int16_t>(sri);
    }
    for (int i = 0; i < 9; ++i) v[i] = static_cast<int16_t>(u[i]);
  }

  void frame(const Frame& f, int16_t* s) {
    int16_t wt[160];
    int16_t* drp = dp0 + 120;
    for (int sub_frame = 0; sub_frame < 4; ++sub_frame) {
      int16_t erp[40];
      rpe_decoding(f.xmaxc[sub_frame], f.mc[sub_frame], f.xmc[sub_frame], erp);
      // Long-term synthesis: a lag outside 40..120 keeps the last one.
      const int16_t nc = f.nc[sub_frame];
      const int16_t nr = nc < 40 || nc > 120 ? nrp : nc;
      nrp = nr;
      const int16_t brp = qlb[f.bc[sub_frame]];
      for (int k = 0; k < 40; ++k) drp[k] = add(erp[k], mult_r(brp, drp[k - nr]));
      std::memcpy(wt + 40 * sub_frame, drp, 40 * sizeof(int16_t));
      std::memmove(dp0, dp0 + 40, 120 * sizeof(int16_t));
    }
    short_term(f.larc, wt, s);
    // De-emphasis, doubling and truncation to 13 bits.
    int32_t m = msr;
    for (int k = 0; k < 160; ++k) {
      m = saturate_rarely(s[k] + ((m * 28180 + 16384) >> 15));
      s[k] = static_cast<int16_t>(saturate_rarely(m + m) & 0xFFF8);
    }
    msr = static_cast<int16_t>(m);
  }

  void short_term(const int16_t* larc, const int16_t* wt, int16_t* s) {
    int16_t* now = larpp[j];
    j ^= 1;
    const int16_t* before = larpp[j];
    for (int i = 0; i < 8; ++i) {
      int16_t t = static_cast<int16_t>(add(larc[i], lar_mic[i]) << 10);
      t = sub(t, static_cast<int16_t>(lar_b[i] << 1));
      t = mult_r(lar_inva[i], t);
      now[i] = add(t, t);
    }
    int16_t lar[8];
    for (int i = 0; i < 8; ++i)
      lar[i] = add(add(static_cast<int16_t>(before[i] >> 2), static_cast<int16_t>(now[i] >> 2)),
                   static_cast<int16_t>(before[i] >> 1));
    lar_to_rp(lar);
    synthesis(lar, 13, wt, s);
    for (int i = 0; i < 8; ++i)
      lar[i] = add(static_cast<int16_t>(before[i] >> 1), static_cast<int16_t>(now[i] >> 1));
    lar_to_rp(lar);
    synthesis(lar, 14, wt + 13, s + 13);
    for (int i = 0; i < 8; ++i)
      lar[i] = add(add(static_cast<int16_t>(before[i] >> 2), static_cast<int16_t>(now[i] >> 2)),
                   static_cast<int16_t>(now[i] >> 1));
    lar_to_rp(lar);
    synthesis(lar, 13, wt + 27, s + 27);
    std::memcpy(lar, now, sizeof lar);
    lar_to_rp(lar);
    synthesis(lar, 120, wt + 40, s + 40);
  }
};

GsmDecoder* gsm610_decoder_new() { return new GsmDecoder; }

void gsm610_decoder_free(GsmDecoder* d) { delete d; }

bool gsm610_to_s16(int16_t* out, const uint8_t* in, size_t blocks, GsmDecoder* d) {
  for (size_t b = 0; b < blocks; ++b, in += gsm610_block_bytes, out += gsm610_block_samples) {
    Bits bits{in};
    Frame f;
    unpack(bits, f);
    d->frame(f, out);
    unpack(bits, f);
    d->frame(f, out + 160);
  }
  return true;
}
