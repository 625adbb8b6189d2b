// Reading a RIFF wave file and converting it to 16-bit PCM of the same
// channel count and rate. Every failure returns 0 and leaves nothing behind.
//
// When the file's I/O buffer already holds the whole of the samples (the
// native platform's buffer is a window on the file's mapping; a small file
// fits any buffer), they are converted where they lie instead of being copied
// into a block of their own first: the file then stays open until the
// conversion is done. The samples, the voice and every outcome are the same.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "sound/sample_block.h"
#include "sound/voice.h"

namespace {

constexpr uint32_t riff_id = platform_fourcc('R', 'I', 'F', 'F');
constexpr uint32_t wave_id = platform_fourcc('W', 'A', 'V', 'E');
constexpr uint32_t fmt_id = platform_fourcc('f', 'm', 't', ' ');
constexpr uint32_t data_id = platform_fourcc('d', 'a', 't', 'a');

// The 16 bytes of a "fmt " chunk before any extra size.
constexpr int32_t fmt_head_bytes = 16;

// The most source bytes a voice can take. No format shrinks to less than a
// quarter of its size in 16-bit PCM (64-bit float is the densest), so a
// larger source could never fit a sound buffer and never sound: it is refused
// before its block is allocated or read.
constexpr uint32_t largest_source_bytes = 4 * platform_buffer_bytes_max;

// Everything a load holds at a given moment; release() undoes whatever exists.
struct Load {
  PlatformFile file = nullptr;
  PlatformStream stream = nullptr;
  bool prepared = false;
  uint8_t* source_format = nullptr;  // PlatformWaveFormat + extra bytes
  uint8_t* source = nullptr;
  bool source_in_file = false;  // the samples lie in the file's I/O buffer
  uint32_t source_size = 0;
  PlatformStreamHeader* header = nullptr;
  uint8_t* target = nullptr;

  // The stream before the file: a header may point into the file's buffer.
  void release() {
    if (prepared) {
      header->source_length = source_size;
      platform_convert_unprepare(stream, header, 0);
    }
    if (stream != nullptr) platform_convert_close(stream, 0);
    if (file != nullptr) platform_file_close(file);
    std::free(source_format);
    if (!source_in_file) sample_block_free(source);
    std::free(header);
    sample_block_free(target);
    *this = Load{};
  }
};

// Steps 1-11 of reading: the source format block and its whole blocks of
// data, copied out of the file unless its buffer holds them all.
bool read_file(Load& l, const char* path) {
  l.file = platform_file_open(path, platform_open_read_allocbuf);
  if (l.file == nullptr) return false;

  PlatformChunk riff{};
  riff.form_type = wave_id;
  if (platform_file_descend(l.file, &riff, nullptr, platform_find_riff) != platform_ok)
    return false;
  if (riff.id != riff_id || riff.form_type != wave_id) return false;

  PlatformChunk fmt{};
  fmt.id = fmt_id;
  if (platform_file_descend(l.file, &fmt, &riff, platform_find_chunk) != platform_ok) return false;

  PlatformWaveFormat head{};
  if (platform_file_read(l.file, &head, fmt_head_bytes) != fmt_head_bytes) return false;
  uint16_t extra_size = 0;
  if (head.format_tag != wave_format_pcm &&
      platform_file_read(l.file, &extra_size, sizeof extra_size) != sizeof extra_size)
    return false;

  l.source_format = static_cast<uint8_t*>(std::malloc(sizeof(PlatformWaveFormat) + extra_size));
  if (l.source_format == nullptr) return false;
  head.extra_size = extra_size;
  std::memcpy(l.source_format, &head, sizeof head);
  if (extra_size != 0 && platform_file_read(l.file, l.source_format + sizeof head, extra_size) !=
                             static_cast<int32_t>(extra_size))
    return false;
  if (platform_file_ascend(l.file, &fmt) != platform_ok) return false;

  PlatformChunk data{};
  data.id = data_id;
  if (platform_file_descend(l.file, &data, &riff, platform_find_chunk) != platform_ok)
    return false;
  if (head.block_align == 0) return false;
  l.source_size = data.size - data.size % head.block_align;
  if (l.source_size > largest_source_bytes) return false;

  PlatformIoInfo io{};
  if (platform_file_get_info(l.file, &io) != platform_ok) return false;
  if (io.end_read - io.next >= static_cast<ptrdiff_t>(l.source_size)) {
    l.source = io.next;
    l.source_in_file = true;
    io.next += l.source_size;
    return platform_file_set_info(l.file, &io) == platform_ok;
  }
  l.source = sample_block_new(l.source_size);
  if (l.source == nullptr) return false;
  uint8_t* to = l.source;
  uint32_t left = l.source_size;
  while (left > 0) {
    if (io.next == io.end_read) {
      if (platform_file_advance(l.file, &io, platform_advance_read) != platform_ok) return false;
      if (io.next == io.end_read) return false;  // the file ended early
    }
    // Every byte the buffer holds now, in order, up to the source size.
    uint32_t run = static_cast<uint32_t>(std::min<ptrdiff_t>(io.end_read - io.next, left));
    std::memcpy(to, io.next, run);
    to += run;
    left -= run;
    io.next += run;
  }
  if (platform_file_set_info(l.file, &io) != platform_ok) return false;
  platform_file_close(l.file);
  l.file = nullptr;
  return true;
}

// Steps 1-7 of converting, up to the voice's new samples and format.
bool convert(Load& l, Voice* v) {
  const auto* source = reinterpret_cast<const PlatformWaveFormat*>(l.source_format);
  PlatformWaveFormat target{};
  target.format_tag = wave_format_pcm;
  target.channels = source->channels;
  target.samples_per_sec = source->samples_per_sec;
  target.bits_per_sample = 16;
  target.block_align = static_cast<uint16_t>(target.channels * 16 / 8);
  target.avg_bytes_per_sec = target.block_align * target.samples_per_sec;
  target.extra_size = 0;

  if (platform_convert_open(&l.stream, source, &target, 0) != platform_ok) {
    l.stream = nullptr;
    return false;
  }
  uint32_t target_size = 0;
  if (platform_convert_size(l.stream, l.source_size, &target_size, platform_size_by_source) !=
      platform_ok)
    return false;
  l.target = sample_block_new(target_size);
  l.header = static_cast<PlatformStreamHeader*>(std::malloc(sizeof(PlatformStreamHeader)));
  if (l.target == nullptr || l.header == nullptr) return false;
  std::memset(l.header, 0, sizeof(PlatformStreamHeader));
  l.header->size = sizeof(PlatformStreamHeader);
  l.header->source = l.source;
  l.header->source_length = l.source_size;
  l.header->target = l.target;
  l.header->target_length = target_size;

  if (platform_convert_prepare(l.stream, l.header, 0) != platform_ok) return false;
  l.prepared = true;
  if (platform_convert_run(l.stream, l.header, 0) != platform_ok) return false;
  uint32_t used = l.header->target_length_used;

  l.header->source_length = l.source_size;
  l.prepared = false;
  if (platform_convert_unprepare(l.stream, l.header, 0) != platform_ok) {
    l.prepared = true;  // still prepared: the release tries again
    return false;
  }
  PlatformStream stream = l.stream;
  l.stream = nullptr;
  if (platform_convert_close(stream, 0) != platform_ok) return false;
  std::free(l.header);
  l.header = nullptr;

  v->format = target;
  v->size = used;
  // Shrunk to what was used; an empty or failed shrink keeps the larger block.
  v->samples = sample_block_shrink(l.target, used);
  l.target = nullptr;
  return true;
}

}  // namespace

int32_t wave_load(Voice* v, const char* path) {
  Load l;
  if (!read_file(l, path) || !convert(l, v)) {
    l.release();
    return 0;
  }
  l.release();  // the source format and samples
  return 1;
}
