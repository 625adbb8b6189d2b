// RIFF file reading through the multimedia file functions. A file handle holds
// the system's handle and the I/O buffer record taken over by get_info, whose
// reading fields the caller sees as PlatformIoInfo.
#include <new>

#include "platform/win32/records.h"

namespace {

struct MmioFile {
  HMMIO mmio;
  MMIOINFO info;
};

MmioFile* file_of(PlatformFile f) { return reinterpret_cast<MmioFile*>(f); }
MMCKINFO* chunk_of(PlatformChunk* c) { return reinterpret_cast<MMCKINFO*>(c); }

}  // namespace

PlatformFile platform_file_open(const char* path, uint32_t flags) {
  HMMIO h = mmioOpenA(const_cast<char*>(path), nullptr, flags);
  if (h == nullptr) return nullptr;
  // The nothrow form turns a failed allocation into a null record, so that the open file can be
  // closed below and the caller sees the same null as for a file that would not open.
  auto* f = new (std::nothrow) MmioFile{h, {}};
  if (f == nullptr) mmioClose(h, 0);
  return reinterpret_cast<PlatformFile>(f);
}

PlatformResult platform_file_descend(PlatformFile f, PlatformChunk* chunk,
                                     const PlatformChunk* parent, uint32_t search) {
  return mmioDescend(file_of(f)->mmio, chunk_of(chunk),
                     reinterpret_cast<const MMCKINFO*>(parent), search);
}

int32_t platform_file_read(PlatformFile f, void* out, int32_t bytes) {
  return mmioRead(file_of(f)->mmio, static_cast<HPSTR>(out), bytes);
}

PlatformResult platform_file_ascend(PlatformFile f, PlatformChunk* chunk) {
  return mmioAscend(file_of(f)->mmio, chunk_of(chunk), 0);
}

PlatformResult platform_file_get_info(PlatformFile f, PlatformIoInfo* info) {
  MmioFile* o = file_of(f);
  // The system fills the whole record, which stays in the handle because advance and set_info must
  // hand it back complete. On failure the caller's info is left as it was.
  MMRESULT r = mmioGetInfo(o->mmio, &o->info, 0);
  if (r != MMSYSERR_NOERROR) return r;
  info->next = reinterpret_cast<uint8_t*>(o->info.pchNext);
  info->end_read = reinterpret_cast<uint8_t*>(o->info.pchEndRead);
  return platform_ok;
}

PlatformResult platform_file_advance(PlatformFile f, PlatformIoInfo* info, uint32_t flags) {
  MmioFile* o = file_of(f);
  // The caller has moved its own read pointer, and the system learns from this copy how much of
  // the buffer is used up. Both pointers are then refreshed, since the buffer has new contents.
  o->info.pchNext = reinterpret_cast<HPSTR>(info->next);
  MMRESULT r = mmioAdvance(o->mmio, &o->info, flags);
  info->next = reinterpret_cast<uint8_t*>(o->info.pchNext);
  info->end_read = reinterpret_cast<uint8_t*>(o->info.pchEndRead);
  return r;
}

PlatformResult platform_file_set_info(PlatformFile f, const PlatformIoInfo* info) {
  MmioFile* o = file_of(f);
  // Gives back the place where direct reading stopped, so that later reads and ascends go on from
  // there.
  o->info.pchNext = reinterpret_cast<HPSTR>(info->next);
  return mmioSetInfo(o->mmio, &o->info, 0);
}

PlatformResult platform_file_close(PlatformFile f) {
  MmioFile* o = file_of(f);
  MMRESULT r = mmioClose(o->mmio, 0);
  // The record goes even when the close reports an error, so the handle must not be used again
  // after any result.
  delete o;
  return r;
}
