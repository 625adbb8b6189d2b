// Format conversion through the Audio Compression Manager.
#include "platform/win32/records.h"

namespace {
// A PlatformStream is the ACM handle itself, recast and not wrapped, so closing the stream leaves
// no record of ours to free.
HACMSTREAM stream_of(PlatformStream s) { return reinterpret_cast<HACMSTREAM>(s); }
ACMSTREAMHEADER* header_of(PlatformStreamHeader* h) {
  return reinterpret_cast<ACMSTREAMHEADER*>(h);
}
}  // namespace

PlatformResult platform_convert_open(PlatformStream* out, const PlatformWaveFormat* source,
                                     const PlatformWaveFormat* target, uint32_t flags) {
  HACMSTREAM s = nullptr;
  // With no driver named, the ACM looks for one that can convert between the two formats, and the
  // open fails if there is none. The result code goes back unchanged, with a null handle beside
  // any failure.
  MMRESULT r = acmStreamOpen(&s, nullptr, system_format(source), system_format(target), nullptr,
                             0, 0, flags);
  *out = r == MMSYSERR_NOERROR ? reinterpret_cast<PlatformStream>(s) : nullptr;
  return r;
}

PlatformResult platform_convert_size(PlatformStream s, uint32_t source_bytes,
                                     uint32_t* target_bytes, uint32_t flags) {
  DWORD bytes = 0;
  // DWORD is a different type from uint32_t on Windows, so the size comes back through a local.
  MMRESULT r = acmStreamSize(stream_of(s), source_bytes, &bytes, flags);
  *target_bytes = bytes;
  return r;
}

PlatformResult platform_convert_prepare(PlatformStream s, PlatformStreamHeader* h,
                                        uint32_t flags) {
  // The header is prepared before it is run and unprepared before the stream is closed, and it
  // stays the same record throughout.
  return acmStreamPrepareHeader(stream_of(s), header_of(h), flags);
}

PlatformResult platform_convert_run(PlatformStream s, PlatformStreamHeader* h, uint32_t flags) {
  return acmStreamConvert(stream_of(s), header_of(h), flags);
}

PlatformResult platform_convert_unprepare(PlatformStream s, PlatformStreamHeader* h,
                                          uint32_t flags) {
  return acmStreamUnprepareHeader(stream_of(s), header_of(h), flags);
}

PlatformResult platform_convert_close(PlatformStream s, uint32_t flags) {
  return acmStreamClose(stream_of(s), flags);
}
