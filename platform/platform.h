// What the module asks of the platform. The Windows build puts the real
// Windows functions behind these calls; the native build puts our own layer
// (platform/native/, the shared library kvplatform) behind them.
//
// Each call mirrors one Windows call and keeps its meaning: the same inputs,
// the same outcome, 0 for success and a non-zero code for failure. The records
// below have the layout of their Windows counterparts on 32-bit Windows, so
// the Windows layer may hand them on as they are (the static_asserts say so).
// Handles are opaque; the Windows layer keeps its own state behind them.
#pragma once

#include <cstddef>
#include <cstdint>

// The multimedia millisecond clock: an unsigned 32-bit count that wraps.
uint32_t platform_clock_ms();

// 0 is success (MMSYSERR_NOERROR, DS_OK); anything else is a failure.
using PlatformResult = int32_t;
constexpr PlatformResult platform_ok = 0;

// Four-character codes as RIFF stores them: the first character in the low byte.
constexpr uint32_t platform_fourcc(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

#pragma pack(push, 1)
// A wave format record (WAVEFORMATEX, 18 bytes). A source format block is this
// record followed by `extra_size` bytes of the format's own fields.
struct PlatformWaveFormat {
  uint16_t format_tag;
  uint16_t channels;
  uint32_t samples_per_sec;
  uint32_t avg_bytes_per_sec;
  uint16_t block_align;
  uint16_t bits_per_sample;
  uint16_t extra_size;
};
#pragma pack(pop)
static_assert(sizeof(PlatformWaveFormat) == 18);

// Format tags the native converter knows (the Windows codecs know their own).
constexpr uint16_t wave_format_pcm = 0x0001;
constexpr uint16_t wave_format_ms_adpcm = 0x0002;
constexpr uint16_t wave_format_ieee_float = 0x0003;
constexpr uint16_t wave_format_alaw = 0x0006;
constexpr uint16_t wave_format_mulaw = 0x0007;
constexpr uint16_t wave_format_ima_adpcm = 0x0011;
constexpr uint16_t wave_format_gsm610 = 0x0031;
constexpr uint16_t wave_format_mpeg_layer3 = 0x0055;
constexpr uint16_t wave_format_extensible = 0xFFFE;

// ---- RIFF file reading (mmioOpenA, mmioDescend, mmioRead, mmioAscend,
// mmioGetInfo, mmioAdvance, mmioSetInfo, mmioClose) ----

struct PlatformFileTag;
using PlatformFile = PlatformFileTag*;

// A chunk as a descent finds it (MMCKINFO, 20 bytes).
struct PlatformChunk {
  uint32_t id;           // the chunk's four-character code; a search looks for it
  uint32_t size;         // data bytes, the form type included for RIFF and LIST
  uint32_t form_type;    // RIFF and LIST: the form type; a search looks for it
  uint32_t data_offset;  // file offset of the chunk's data (after id and size)
  uint32_t flags;
};
static_assert(sizeof(PlatformChunk) == 20);

// The file's I/O buffer, taken over for reading byte by byte (the reading
// fields of MMIOINFO). Bytes next..end_read-1 are read data not yet consumed.
struct PlatformIoInfo {
  uint8_t* next;      // next byte to read (pchNext)
  uint8_t* end_read;  // one past the last byte read into the buffer (pchEndRead)
};

constexpr uint32_t platform_open_read_allocbuf = 0x10000;  // MMIO_READ | MMIO_ALLOCBUF
constexpr uint32_t platform_find_chunk = 0x10;             // MMIO_FINDCHUNK: by id
constexpr uint32_t platform_find_riff = 0x20;              // MMIO_FINDRIFF: "RIFF" by form type
constexpr uint32_t platform_advance_read = 0;              // MMIO_READ

// Opens a file for reading with a buffer the platform allocates (flags
// platform_open_read_allocbuf); relative paths with backslashes are resolved
// against the current folder. Null on failure (mmioOpenA).
PlatformFile platform_file_open(const char* path, uint32_t flags);
// Descends into the next chunk within `parent` (or the file) matching the
// search flag, leaving the file at its data; fills `chunk` (mmioDescend).
PlatformResult platform_file_descend(PlatformFile f, PlatformChunk* chunk,
                                     const PlatformChunk* parent, uint32_t search);
// Reads up to `bytes` bytes; answers the count read, 0 at the end, -1 on an
// error (mmioRead).
int32_t platform_file_read(PlatformFile f, void* out, int32_t bytes);
// Moves past the end of `chunk`, and its pad byte (mmioAscend).
PlatformResult platform_file_ascend(PlatformFile f, PlatformChunk* chunk);
// Takes over the file's I/O buffer state for direct reading (mmioGetInfo).
PlatformResult platform_file_get_info(PlatformFile f, PlatformIoInfo* info);
// Refills the taken-over buffer from the file (flag platform_advance_read);
// at the end of the file it succeeds with next == end_read (mmioAdvance).
PlatformResult platform_file_advance(PlatformFile f, PlatformIoInfo* info, uint32_t flags);
// Hands the I/O buffer state back, consumed bytes and all (mmioSetInfo).
PlatformResult platform_file_set_info(PlatformFile f, const PlatformIoInfo* info);
// Closes the file and frees its buffer (mmioClose).
PlatformResult platform_file_close(PlatformFile f);

// ---- Format conversion (acmStreamOpen, acmStreamSize, acmStreamPrepareHeader,
// acmStreamConvert, acmStreamUnprepareHeader, acmStreamClose) ----

struct PlatformStreamTag;
using PlatformStream = PlatformStreamTag*;

// A conversion stream header (ACMSTREAMHEADER, 84 bytes on 32-bit Windows).
// The caller zeroes it and sets size, source and target; convert sets the
// *_used counts.
struct PlatformStreamHeader {
  uint32_t size;  // sizeof(PlatformStreamHeader)
  uint32_t status;
  uintptr_t user;
  uint8_t* source;
  uint32_t source_length;
  uint32_t source_length_used;
  uintptr_t source_user;
  uint8_t* target;
  uint32_t target_length;
  uint32_t target_length_used;
  uintptr_t target_user;
  uint32_t reserved_driver[10];
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(PlatformStreamHeader) == 84);
#endif

constexpr uint32_t platform_size_by_source = 0;  // ACM_STREAMSIZEF_SOURCE

// Opens a stream converting `source` (a format block: the record and its
// extra bytes) into `target`, with no driver chosen, no filter, no callback;
// flags 0, so each conversion completes within its call (acmStreamOpen).
// Fails for a format the platform cannot convert or inconsistent parameters.
PlatformResult platform_convert_open(PlatformStream* out, const PlatformWaveFormat* source,
                                     const PlatformWaveFormat* target, uint32_t flags);
// The target bytes that `source_bytes` need (flags platform_size_by_source),
// an upper bound for formats of variable rate (acmStreamSize).
PlatformResult platform_convert_size(PlatformStream s, uint32_t source_bytes,
                                     uint32_t* target_bytes, uint32_t flags);
// Prepares a header for conversion; flags 0 (acmStreamPrepareHeader).
PlatformResult platform_convert_prepare(PlatformStream s, PlatformStreamHeader* h,
                                        uint32_t flags);
// Converts the header's source into its target; flags 0 (acmStreamConvert).
PlatformResult platform_convert_run(PlatformStream s, PlatformStreamHeader* h, uint32_t flags);
// Unprepares a header; its lengths must be those it was prepared with
// (acmStreamUnprepareHeader).
PlatformResult platform_convert_unprepare(PlatformStream s, PlatformStreamHeader* h,
                                          uint32_t flags);
// Closes the stream; flags 0 (acmStreamClose).
PlatformResult platform_convert_close(PlatformStream s, uint32_t flags);

// ---- Window and file lookup (FindWindowA, FindFirstFileA + FindClose) ----

struct PlatformWindowTag;
using PlatformWindow = PlatformWindowTag*;

// The top-level window with this title and class; a null title or class
// matches any. Null when there is none (FindWindowA).
PlatformWindow platform_find_window(const char* title, const char* class_name);
// Whether any file matches the path; the search is closed again
// (FindFirstFileA, FindClose).
bool platform_find_first_file(const char* path);

// ---- The sound device and its secondary buffers (DirectSound) ----

struct PlatformSoundDeviceTag;
using PlatformSoundDevice = PlatformSoundDeviceTag*;
struct PlatformSoundBufferTag;
using PlatformSoundBuffer = PlatformSoundBufferTag*;

// A buffer description in its early 20-byte form (DSBUFFERDESC of DirectX 3:
// no 3-D algorithm field). `size` holds 20 on every platform.
struct PlatformBufferDesc {
  uint32_t size;
  uint32_t flags;
  uint32_t buffer_bytes;
  uint32_t reserved;
  PlatformWaveFormat* format;
};
constexpr uint32_t platform_buffer_desc_early_size = 20;
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(PlatformBufferDesc) == platform_buffer_desc_early_size);
#endif

constexpr uint32_t platform_buffer_static = 0x2;
constexpr uint32_t platform_buffer_ctrl_frequency = 0x20;
constexpr uint32_t platform_buffer_ctrl_pan = 0x40;
constexpr uint32_t platform_buffer_ctrl_volume = 0x80;
constexpr uint32_t platform_buffer_position2 = 0x10000;  // precise current position
constexpr uint32_t platform_cooperative_normal = 1;     // DSSCL_NORMAL
constexpr uint32_t platform_play_looping = 1;           // DSBPLAY_LOOPING
constexpr uint32_t platform_status_playing = 1;         // DSBSTATUS_PLAYING
constexpr uint32_t platform_status_looping = 4;         // DSBSTATUS_LOOPING
constexpr int32_t platform_volume_max = 0;              // hundredths of a dB
constexpr int32_t platform_volume_min = -10000;
constexpr uint32_t platform_buffer_bytes_min = 4;           // DSBSIZE_MIN
constexpr uint32_t platform_buffer_bytes_max = 0x0FFFFFFF;  // DSBSIZE_MAX

// Creates a sound device on the default playback device (DirectSoundCreate).
PlatformResult platform_sound_create(PlatformSoundDevice* out);
// Sets the device's cooperative level for a window (SetCooperativeLevel).
PlatformResult platform_sound_set_cooperative_level(PlatformSoundDevice d, PlatformWindow w,
                                                    uint32_t level);
// Releases the device and whatever buffers are still made from it (Release).
void platform_sound_release(PlatformSoundDevice d);
// Creates a secondary buffer from a description (CreateSoundBuffer). `label`
// names the buffer's origin (its wave file) for the native host's log; the
// Windows layer ignores it.
PlatformResult platform_buffer_create(PlatformSoundDevice d, const PlatformBufferDesc* desc,
                                      PlatformSoundBuffer* out, const char* label);
// Locks `bytes` bytes from `offset`, yielding up to two regions; the second is
// null with length 0 when the first holds them all (Lock).
PlatformResult platform_buffer_lock(PlatformSoundBuffer b, uint32_t offset, uint32_t bytes,
                                    void** region1, uint32_t* length1, void** region2,
                                    uint32_t* length2, uint32_t flags);
// Unlocks the regions a lock gave, with the lengths written (Unlock).
PlatformResult platform_buffer_unlock(PlatformSoundBuffer b, void* region1, uint32_t length1,
                                      void* region2, uint32_t length2);
// Sets the attenuation in hundredths of a dB, platform_volume_max (0, full)
// down to platform_volume_min (-10000, silent); any other value is refused
// and changes nothing (SetVolume).
PlatformResult platform_buffer_set_volume(PlatformSoundBuffer b, int32_t volume);
// Plays from the present position, once or looping (flags
// platform_play_looping); a playing buffer goes on and only takes the new
// looping choice (Play).
PlatformResult platform_buffer_play(PlatformSoundBuffer b, uint32_t flags);
// Stops the buffer where it is (Stop).
PlatformResult platform_buffer_stop(PlatformSoundBuffer b);
// Moves the play position, in bytes from the start (SetCurrentPosition).
PlatformResult platform_buffer_set_position(PlatformSoundBuffer b, uint32_t position);
// The play and write positions in bytes; either pointer may be null
// (GetCurrentPosition).
PlatformResult platform_buffer_get_position(PlatformSoundBuffer b, uint32_t* play,
                                            uint32_t* write);
// platform_status_playing and platform_status_looping bits (GetStatus).
PlatformResult platform_buffer_get_status(PlatformSoundBuffer b, uint32_t* status);
// Releases the buffer (Release).
void platform_buffer_release(PlatformSoundBuffer b);
