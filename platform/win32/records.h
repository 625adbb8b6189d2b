// The platform records are the Windows records, field for field, so the
// Windows layer hands them to the system as they are. Checked here against the
// system's own headers.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>  // before msacm.h
#include <msacm.h>
#include <dsound.h>

#include <cstddef>

#include "platform/platform.h"

// Equal size and equal offsets together make the pointer casts valid. The system's record is
// packed to 18 bytes (2+2+4+4+2+2+2); a struct with ordinary alignment would be padded to 20 and
// stop the build here.
static_assert(sizeof(PlatformWaveFormat) == sizeof(WAVEFORMATEX));
static_assert(offsetof(PlatformWaveFormat, format_tag) == offsetof(WAVEFORMATEX, wFormatTag));
static_assert(offsetof(PlatformWaveFormat, channels) == offsetof(WAVEFORMATEX, nChannels));
static_assert(offsetof(PlatformWaveFormat, samples_per_sec) ==
              offsetof(WAVEFORMATEX, nSamplesPerSec));
static_assert(offsetof(PlatformWaveFormat, avg_bytes_per_sec) ==
              offsetof(WAVEFORMATEX, nAvgBytesPerSec));
static_assert(offsetof(PlatformWaveFormat, block_align) == offsetof(WAVEFORMATEX, nBlockAlign));
static_assert(offsetof(PlatformWaveFormat, bits_per_sample) ==
              offsetof(WAVEFORMATEX, wBitsPerSample));
static_assert(offsetof(PlatformWaveFormat, extra_size) == offsetof(WAVEFORMATEX, cbSize));

// The same record carries the search key into a descend and the found chunk out of it, so each
// field must sit where the system reads and writes it.
static_assert(sizeof(PlatformChunk) == sizeof(MMCKINFO));
static_assert(offsetof(PlatformChunk, id) == offsetof(MMCKINFO, ckid));
static_assert(offsetof(PlatformChunk, size) == offsetof(MMCKINFO, cksize));
static_assert(offsetof(PlatformChunk, form_type) == offsetof(MMCKINFO, fccType));
static_assert(offsetof(PlatformChunk, data_offset) == offsetof(MMCKINFO, dwDataOffset));
static_assert(offsetof(PlatformChunk, flags) == offsetof(MMCKINFO, dwFlags));
// Flags are passed through without translation, so their values have to be the system's own.
static_assert(platform_open_read_allocbuf == (MMIO_READ | MMIO_ALLOCBUF));
static_assert(platform_find_chunk == MMIO_FINDCHUNK && platform_find_riff == MMIO_FINDRIFF);
static_assert(platform_advance_read == MMIO_READ);

static_assert(sizeof(PlatformStreamHeader) == sizeof(ACMSTREAMHEADER));
// Holds only where pointers are 4 bytes: eleven 4-byte fields and ten reserved ones make 84. A
// 64-bit build stops here.
static_assert(sizeof(ACMSTREAMHEADER) == 84);
static_assert(offsetof(PlatformStreamHeader, status) == offsetof(ACMSTREAMHEADER, fdwStatus));
static_assert(offsetof(PlatformStreamHeader, source) == offsetof(ACMSTREAMHEADER, pbSrc));
static_assert(offsetof(PlatformStreamHeader, source_length) ==
              offsetof(ACMSTREAMHEADER, cbSrcLength));
static_assert(offsetof(PlatformStreamHeader, source_length_used) ==
              offsetof(ACMSTREAMHEADER, cbSrcLengthUsed));
static_assert(offsetof(PlatformStreamHeader, target) == offsetof(ACMSTREAMHEADER, pbDst));
static_assert(offsetof(PlatformStreamHeader, target_length) ==
              offsetof(ACMSTREAMHEADER, cbDstLength));
static_assert(offsetof(PlatformStreamHeader, target_length_used) ==
              offsetof(ACMSTREAMHEADER, cbDstLengthUsed));
// The driver's reserved area closes the record. With its start and the total size both fixed, what
// the system writes there stays inside the platform's record.
static_assert(offsetof(PlatformStreamHeader, reserved_driver) ==
              offsetof(ACMSTREAMHEADER, dwReservedDriver));
static_assert(platform_size_by_source == ACM_STREAMSIZEF_SOURCE);

// This is the early, shorter description, without the 3D algorithm field that DSBUFFERDESC adds at
// its end. The buffer create call casts it to the longer type, so its size field must give the
// short size.
static_assert(sizeof(PlatformBufferDesc) == sizeof(DSBUFFERDESC1));
static_assert(offsetof(PlatformBufferDesc, flags) == offsetof(DSBUFFERDESC1, dwFlags));
static_assert(offsetof(PlatformBufferDesc, buffer_bytes) ==
              offsetof(DSBUFFERDESC1, dwBufferBytes));
static_assert(offsetof(PlatformBufferDesc, format) == offsetof(DSBUFFERDESC1, lpwfxFormat));
// The flags are compared one by one, so that a wrong value cannot hide in a combination of them.
static_assert(platform_buffer_static == DSBCAPS_STATIC &&
              platform_buffer_ctrl_frequency == DSBCAPS_CTRLFREQUENCY &&
              platform_buffer_ctrl_pan == DSBCAPS_CTRLPAN &&
              platform_buffer_ctrl_volume == DSBCAPS_CTRLVOLUME &&
              platform_buffer_position2 == DSBCAPS_GETCURRENTPOSITION2);
static_assert(platform_cooperative_normal == DSSCL_NORMAL);
static_assert(platform_play_looping == DSBPLAY_LOOPING);
static_assert(platform_status_playing == DSBSTATUS_PLAYING &&
              platform_status_looping == DSBSTATUS_LOOPING);
// Volumes reach DirectSound unscaled, in hundredths of a decibel of attenuation: 0 is full volume
// and -600 is 6 dB quieter.
static_assert(platform_volume_max == DSBVOLUME_MAX && platform_volume_min == DSBVOLUME_MIN);

// The converter's and the sound device's records as the system declares them.
inline WAVEFORMATEX* system_format(const PlatformWaveFormat* f) {
  // The ACM takes its formats through non-const pointers, hence the const_cast. The result points
  // at the caller's own record, not at a copy, so it lasts only as long as that record does.
  return reinterpret_cast<WAVEFORMATEX*>(const_cast<PlatformWaveFormat*>(f));
}
