// The native conversion streams: any format the decoders know, into 16-bit PCM
// of the same channel count and rate.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/codecs.h"
#include "platform/native/faults.h"
#include "platform/native/sound_log.h"
#include "platform/platform.h"

namespace {

// Turns source audio of a known format into 16-bit PCM through a stream handle. Opening a stream
// picks a codec and the size of one piece of source; the size query and the run then count in
// whole pieces, apart from MPEG, which is bounded and decoded as one run of bytes. A caller opens,
// asks the size, prepares a header with its buffers, runs, unprepares and closes. Open streams and
// prepared headers are counted in native::resources(), and refusals of a format or its data are
// reported through native::load_failure.
constexpr PlatformResult err_not_possible = 512;  // ACMERR_NOTPOSSIBLE
constexpr PlatformResult err_invalid = 11;        // MMSYSERR_INVALPARAM
constexpr PlatformResult err_unprepared = 514;    // ACMERR_UNPREPARED
constexpr PlatformResult err_fault = 1;           // a switched-on fault
constexpr uint32_t status_prepared = 0x00020000;
constexpr uint32_t status_done = 0x00010000;

enum class Codec { u8, s16, s24, s32, f32, f64, alaw, mulaw, ima, ms, gsm, mp3 };

// The KSDATAFORMAT_SUBTYPE GUIDs after their first four bytes (the format tag).
constexpr uint8_t subtype_tail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                      0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

// A stream's conversion state, created by platform_convert_open and deleted by
// platform_convert_close. The decoder in gsm belongs to the stream and stays null for every codec
// but Codec::gsm; layout is filled for the two ADPCM codecs.
struct PlatformStreamTag {
  Codec codec;
  PlatformWaveFormat source;
  // Used as a divisor, so it must not be 0: choose refuses a block_align of 0, and MPEG sets 1.
  uint32_t unit_bytes;    // source bytes converted as one piece
  uint32_t unit_samples;  // 16-bit samples (all channels) one piece becomes
  AdpcmLayout layout;
  GsmDecoder* gsm = nullptr;
  ~PlatformStreamTag() { gsm610_decoder_free(gsm); }
};

namespace {

// When reason is not empty the codec is a filler (Codec::s16) and must not be used.
struct Choice {
  Codec codec;
  std::string reason;  // empty when the format can be converted
};

// Takes the tag apart from the format because an extensible format carries its real tag in the
// sub-format.
Choice choose_pcm(uint16_t tag, const PlatformWaveFormat& f) {
  uint32_t bits = f.bits_per_sample;
  // Mono 12-bit with block_align 1 passes the first test, since 12 / 8 is 1, so the second is
  // needed to refuse it. Stereo 24-bit needs a block_align of 6.
  if (f.block_align != f.channels * bits / 8 || bits % 8 != 0)
    return {Codec::s16, "block alignment does not fit channels and bits"};
  if (tag == wave_format_pcm) {
    switch (bits) {
      case 8: return {Codec::u8, ""};
      case 16: return {Codec::s16, ""};
      case 24: return {Codec::s24, ""};
      case 32: return {Codec::s32, ""};
    }
    return {Codec::s16, "PCM of " + std::to_string(bits) + " bits"};
  }
  if (bits == 32) return {Codec::f32, ""};
  if (bits == 64) return {Codec::f64, ""};
  return {Codec::s16, "float of " + std::to_string(bits) + " bits"};
}

// The codec for a source format, or the reason there is none.
Choice choose(const PlatformWaveFormat* f) {
  // The bytes that follow the format structure. They may be read only as far as extra_size vouches
  // for them, so each case checks that first.
  const auto* extra = reinterpret_cast<const uint8_t*>(f) + sizeof(PlatformWaveFormat);
  if (f->channels == 0 || f->channels > 8) return {Codec::s16, "channel count out of range"};
  // With at most 8 channels, this limit keeps the target's byte rate within 32 bits: 16 * 768000
  // is 12288000.
  if (f->samples_per_sec == 0 || f->samples_per_sec > 768000)
    return {Codec::s16, "sample rate out of range"};
  if (f->block_align == 0) return {Codec::s16, "block alignment 0"};
  switch (f->format_tag) {
    case wave_format_pcm:
    case wave_format_ieee_float: return choose_pcm(f->format_tag, *f);
    case wave_format_extensible: {
      if (f->extra_size < 22) return {Codec::s16, "extensible format shorter than 22 bytes"};
      // The sub-format GUID starts at extra[6], after the valid bits and the channel mask. Its
      // first two bytes are the tag, low byte first; the next two must be 0 and the other twelve
      // must equal subtype_tail.
      uint16_t sub = static_cast<uint16_t>(extra[6] | extra[7] << 8);
      if (extra[8] != 0 || extra[9] != 0 || std::memcmp(extra + 10, subtype_tail, 12) != 0 ||
          (sub != wave_format_pcm && sub != wave_format_ieee_float))
        return {Codec::s16, "extensible sub-format other than PCM or float"};
      // Passing f->format_tag here would make choose_pcm take 32-bit integers for floats, as that
      // tag is not wave_format_pcm.
      return choose_pcm(sub, *f);
    }
    case wave_format_alaw:
    case wave_format_mulaw:
      if (f->bits_per_sample != 8 || f->block_align != f->channels)
        return {Codec::s16, "G.711 needs 8 bits and one byte per channel"};
      return {f->format_tag == wave_format_alaw ? Codec::alaw : Codec::mulaw, ""};
    case wave_format_ima_adpcm:
    case wave_format_ms_adpcm: {
      LayoutOrReason l = adpcm_layout(f);
      if (!l.layout) return {Codec::s16, l.reason};
      return {f->format_tag == wave_format_ima_adpcm ? Codec::ima : Codec::ms, ""};
    }
    case wave_format_gsm610: {
      if (f->channels != 1 || f->block_align != gsm610_block_bytes)
        return {Codec::s16, "GSM 6.10 needs mono 65-byte blocks"};
      if (f->extra_size < 2 || (extra[0] | extra[1] << 8) != gsm610_block_samples)
        return {Codec::s16, "GSM 6.10 needs 320 samples per block"};
      // One 65-byte block holds 320 samples. At 8000 Hz this gives 1625; at 11025 Hz the fraction
      // is dropped, giving 2239, and the format must state that rounded value.
      uint32_t rate = static_cast<uint32_t>(uint64_t{f->samples_per_sec} * 65 / 320);
      if (f->avg_bytes_per_sec != rate)
        return {Codec::s16, "GSM 6.10 average bytes per second " +
                                std::to_string(f->avg_bytes_per_sec) + ", expected " +
                                std::to_string(rate)};
      return {Codec::gsm, ""};
    }
    case wave_format_mpeg_layer3:
      if (f->channels > 2) return {Codec::s16, "MPEG layer 3 needs 1 or 2 channels"};
      return {Codec::mp3, ""};
  }
  return {Codec::s16, "no converter for " + describe_wave_format(f)};
}

// Upper bound of decoded samples per channel for `bytes` of MPEG audio at
// `rate`: the densest frames (8 kbit/s MPEG-2.5) give rate/1000 per byte.
uint64_t mp3_samples_bound(uint64_t bytes, uint32_t rate) {
  // 1000 bytes at 44100 Hz give 44100 + 2304 = 46404 samples per channel. The two spare frames of
  // 1152 also keep the bound above 0 for short input.
  return bytes * rate / 1000 + 2 * 1152;
}

}  // namespace

// On success the caller owns the stream and must close it. Once the arguments pass, *out is null
// on every failure. The format is logged before any refusal, so that the log can name what was
// refused.
PlatformResult platform_convert_open(PlatformStream* out, const PlatformWaveFormat* source,
                                     const PlatformWaveFormat* target, uint32_t flags) {
  if (out == nullptr || source == nullptr || target == nullptr || flags != 0) return err_invalid;
  *out = nullptr;
  native::load_format(describe_wave_format(source));
  if (native::faults().convert_open) {
    native::load_failure("conversion refused (fault)");
    return err_fault;
  }
  Choice c = choose(source);
  if (!c.reason.empty()) {
    native::load_failure(c.reason);
    return err_not_possible;
  }
  // Only the sample format changes here: there is no resampling or channel mixing, so a target
  // that differs in rate or channels is refused.
  if (target->format_tag != wave_format_pcm || target->bits_per_sample != 16 ||
      target->channels != source->channels || target->samples_per_sec != source->samples_per_sec ||
      target->block_align != target->channels * 2 ||
      target->avg_bytes_per_sec != target->block_align * target->samples_per_sec) {
    native::load_failure("target is not 16-bit PCM of the source's channels and rate");
    return err_not_possible;
  }
  // Held by a unique_ptr until release, so the early return for a missing GSM decoder frees it.
  // The stream is counted only once it is handed over.
  auto s = std::make_unique<PlatformStreamTag>();
  s->codec = c.codec;
  s->source = *source;
  // The default piece is one frame, which suits PCM, float and G.711. For 16-bit stereo it is 4
  // bytes that become 2 samples.
  s->unit_bytes = source->block_align;
  s->unit_samples = source->channels;
  switch (c.codec) {
    case Codec::ima:
    case Codec::ms:
      // Dereferenced without a test because choose has already refused formats for which
      // adpcm_layout gives no layout.
      s->layout = *adpcm_layout(source).layout;
      s->unit_samples = s->layout.samples_per_block * source->channels;
      break;
    case Codec::gsm:
      s->gsm = gsm610_decoder_new();
      if (s->gsm == nullptr) return err_not_possible;
      s->unit_samples = gsm610_block_samples;
      break;
    case Codec::mp3: s->unit_bytes = 1; break;
    default: break;
  }
  *out = s.release();
  ++native::resources().streams;
  return platform_ok;
}

PlatformResult platform_convert_size(PlatformStream s, uint32_t source_bytes,
                                     uint32_t* target_bytes, uint32_t flags) {
  if (s == nullptr || target_bytes == nullptr || flags != platform_size_by_source)
    return err_invalid;
  if (native::faults().convert_size) return err_fault;
  // A trailing partial piece is dropped: 100 bytes of GSM are one 65-byte block, so 320 samples
  // and 640 bytes.
  uint64_t samples = s->codec == Codec::mp3
                         ? mp3_samples_bound(source_bytes, s->source.samples_per_sec) *
                               s->source.channels
                         : uint64_t{source_bytes / s->unit_bytes} * s->unit_samples;
  uint64_t bytes = samples * 2;
  // Zero arises when the source is shorter than one piece. The upper limit keeps the cast to 32
  // bits below from losing anything.
  if (bytes == 0 || bytes > 0xFFFFFFFFu) {
    native::load_failure("converted size out of range");
    return err_not_possible;
  }
  // The exact size of every format but MPEG (whose size is a bound): more
  // than a sound buffer holds is refused before it is allocated and filled.
  if (s->codec != Codec::mp3 && bytes > platform_buffer_bytes_max) {
    native::load_failure("converted size of " + std::to_string(bytes) +
                         " bytes is more than a sound buffer holds");
    return err_not_possible;
  }
  *target_bytes = static_cast<uint32_t>(bytes);
  return platform_ok;
}

// Puts the header in the state that run and unprepare demand. Both buffers must be set by now, as
// run does not check them again.
PlatformResult platform_convert_prepare(PlatformStream s, PlatformStreamHeader* h,
                                        uint32_t flags) {
  if (s == nullptr || h == nullptr || flags != 0 || h->size != sizeof(PlatformStreamHeader) ||
      h->source == nullptr || h->target == nullptr)
    return err_invalid;
  if (native::faults().convert_prepare) return err_fault;
  h->status |= status_prepared;
  // The lengths it was prepared with, which unprepare expects back.
  h->reserved_driver[0] = h->source_length;
  h->reserved_driver[1] = h->target_length;
  ++native::resources().prepared_headers;
  return platform_ok;
}

PlatformResult platform_convert_run(PlatformStream s, PlatformStreamHeader* h, uint32_t flags) {
  if (s == nullptr || h == nullptr || flags != 0) return err_invalid;
  if (!(h->status & status_prepared)) return err_unprepared;
  if (native::faults().convert_run) {
    native::load_failure("conversion failed (fault)");
    return err_fault;
  }
  auto* out = reinterpret_cast<int16_t*>(h->target);
  const uint8_t* in = h->source;
  // Counted in 16-bit samples over all channels, as unit_samples is.
  size_t capacity = h->target_length / 2;
  size_t units = h->source_length / s->unit_bytes;
  // Converts only the pieces that fit whole. Three GSM blocks into 1280 bytes: 960 samples exceed
  // the capacity of 640, so two are converted. MPEG is left out because its decoder is given the
  // capacity itself.
  if (s->codec != Codec::mp3 && units * s->unit_samples > capacity)
    units = capacity / s->unit_samples;
  size_t count = units * s->unit_samples;  // samples written
  bool ok = true;
  switch (s->codec) {
    case Codec::u8: u8_to_s16(out, in, count); break;
    case Codec::s16: s16le_to_s16(out, in, count); break;
    case Codec::s24: s24le_to_s16(out, in, count); break;
    case Codec::s32: s32le_to_s16(out, in, count); break;
    case Codec::f32: f32le_to_s16(out, in, count); break;
    case Codec::f64: f64le_to_s16(out, in, count); break;
    case Codec::alaw: alaw_to_s16(out, in, count); break;
    case Codec::mulaw: mulaw_to_s16(out, in, count); break;
    case Codec::ima: ok = ima_adpcm_to_s16(out, in, units, s->layout); break;
    case Codec::ms: ok = ms_adpcm_to_s16(out, in, units, s->layout); break;
    case Codec::gsm: ok = gsm610_to_s16(out, in, units, s->gsm); break;
    case Codec::mp3: {
      // The number of samples is known only after decoding, so it replaces the count worked out
      // above.
      auto n = mp3_to_s16(out, capacity, in, h->source_length, s->source.samples_per_sec,
                          s->source.channels);
      ok = n.has_value();
      count = n.value_or(0);
      break;
    }
  }
  // A failed run returns before the used lengths and the done bit are written, so a caller must go
  // by the result.
  if (!ok) {
    native::load_failure(s->codec == Codec::mp3 ? "not MPEG audio of the format's rate and channels"
                                                : "a block header holds an index out of range");
    return err_not_possible;
  }
  // Tells the caller how much source was consumed, which is less than source_length when a partial
  // piece is left over or the target was too small.
  h->source_length_used = static_cast<uint32_t>(units * s->unit_bytes);
  if (s->codec == Codec::mp3) h->source_length_used = h->source_length;
  h->target_length_used = static_cast<uint32_t>(count * 2);
  h->status |= status_done;
  return platform_ok;
}

// A caller that changed source_length or target_length between runs must put back the prepared
// values first; otherwise this refuses, and the header stays prepared and counted.
PlatformResult platform_convert_unprepare(PlatformStream s, PlatformStreamHeader* h,
                                          uint32_t flags) {
  if (s == nullptr || h == nullptr || flags != 0) return err_invalid;
  if (!(h->status & status_prepared)) return err_unprepared;
  if (h->source_length != h->reserved_driver[0] || h->target_length != h->reserved_driver[1])
    return err_invalid;
  h->status &= ~status_prepared;
  --native::resources().prepared_headers;
  return platform_ok;
}

// Deleting the stream frees its GSM decoder too. Headers are not touched here, so unprepare them
// first or prepared_headers stays raised.
PlatformResult platform_convert_close(PlatformStream s, uint32_t flags) {
  if (s == nullptr || flags != 0) return err_invalid;
  delete s;
  --native::resources().streams;
  return platform_ok;
}
