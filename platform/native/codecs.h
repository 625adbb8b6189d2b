// The native converter's decoders: pure functions from one wave format's
// bytes to signed 16-bit samples, one naming pattern (`<format>_to_s16`).
//
// Sample formats take `count` samples (all channels) and cannot fail. Block
// formats take whole blocks and answer false, having written an unspecified
// part of `out`, when a block's header holds an index outside its table.
// Rounding of wider samples: to the nearest step, halves toward +infinity,
// clipped to -32768..32767 (the rule sox uses without dither).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

void u8_to_s16(int16_t* out, const uint8_t* in, size_t count);
void s16le_to_s16(int16_t* out, const uint8_t* in, size_t count);
void s24le_to_s16(int16_t* out, const uint8_t* in, size_t count);
void s32le_to_s16(int16_t* out, const uint8_t* in, size_t count);
// NaN becomes 0; out-of-range values clip.
void f32le_to_s16(int16_t* out, const uint8_t* in, size_t count);
void f64le_to_s16(int16_t* out, const uint8_t* in, size_t count);
void alaw_to_s16(int16_t* out, const uint8_t* in, size_t count);
void mulaw_to_s16(int16_t* out, const uint8_t* in, size_t count);

// The shape of a block of an ADPCM format, checked against its format block
// by adpcm_layout(). Samples are interleaved by channel in `out`.
struct AdpcmLayout {
  uint16_t channels = 0;
  uint32_t block_align = 0;
  uint32_t samples_per_block = 0;  // per channel
  uint16_t coefficient_count = 0;  // MS ADPCM
  int16_t coefficients[256][2] = {};
};

// IMA ADPCM: per channel a 4-byte header (sample, step index 0..88, 0), then
// 4-byte words of eight 4-bit codes, interleaved by channel.
bool ima_adpcm_to_s16(int16_t* out, const uint8_t* in, size_t blocks, const AdpcmLayout& l);
// Microsoft ADPCM: per channel a predictor index, a delta, two samples; then
// 4-bit codes, high nibble first, alternating by channel.
bool ms_adpcm_to_s16(int16_t* out, const uint8_t* in, size_t blocks, const AdpcmLayout& l);

// The layout of an ADPCM format block (the record and its extra bytes), or
// the reason it does not fit the format.
struct LayoutOrReason {
  std::optional<AdpcmLayout> layout;
  std::string reason;
};
LayoutOrReason adpcm_layout(const PlatformWaveFormat* format);

// GSM 6.10 in its wave form: 65-byte blocks of two frames, 320 samples, mono
// (platform/native/gsm610.cpp). `state` is the decoder's, carried from block
// to block; any bytes decode, so the answer is always true.
struct GsmDecoder;
GsmDecoder* gsm610_decoder_new();
void gsm610_decoder_free(GsmDecoder* d);
bool gsm610_to_s16(int16_t* out, const uint8_t* in, size_t blocks, GsmDecoder* state);
constexpr uint32_t gsm610_block_bytes = 65;
constexpr uint32_t gsm610_block_samples = 320;

// MPEG layer 3 through libmpg123: decodes `bytes` of a stream into at most
// `capacity` samples at the given rate and channel count; answers the samples
// written, or nothing when the stream is not MPEG audio of that shape.
std::optional<size_t> mp3_to_s16(int16_t* out, size_t capacity, const uint8_t* in, size_t bytes,
                                 uint32_t rate, uint16_t channels);

// "IMA ADPCM mono 22050 Hz" and the like, for logs and listings.
std::string describe_wave_format(const PlatformWaveFormat* format);
