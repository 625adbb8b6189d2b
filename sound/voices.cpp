// The sound device on the host's main window and the thirteen voices.
#include "sound/voices.h"

#include <cstring>

#include "sound/main_window.h"
#include "sound/sample_block.h"
#include "sound/voice.h"
#include "sound/voice_list.h"

// Opens one sound device on the simulator's main window and gives each table entry a voice whose
// converted samples are copied into a platform buffer. module_init opens the device before
// loading, because voice_load returns none without one. A voice whose wave or buffer fails still
// exists but stays silent, and play and stop skip it. module_deinit frees the voices before the
// device.
Voice* voice_fan = nullptr;
Voice* voice_dc_gen = nullptr;
Voice* voice_ap_warn = nullptr;
Voice* voice_cs = nullptr;
Voice* voice_pullup = nullptr;
Voice* voice_terrain = nullptr;
Voice* voice_too_low_terrain = nullptr;
Voice* voice_too_low_gear = nullptr;
Voice* voice_too_low_flap = nullptr;
Voice* voice_sink_rate = nullptr;
Voice* voice_glide_slope = nullptr;
Voice* voice_tcas = nullptr;
Voice* voice_alt = nullptr;

PlatformSoundDevice sound_device = nullptr;

namespace {

struct VoiceSlot {
  // Address of the global handle, so one loop can fill and later clear every voice.
  Voice** handle;
  const char* path;
};

// Loading and freeing order.
constexpr VoiceSlot voice_slots[] = {
#define KV_VOICE_SLOT(name, file) {&voice_##name, file},
    KV_VOICE_LIST(KV_VOICE_SLOT)
#undef KV_VOICE_SLOT
};

// Fills a loaded voice's buffer; on failure the voice keeps no buffer.
void voice_create_buffer(Voice* v, const char* path) {
  v->buffer_description.size = platform_buffer_desc_early_size;
  v->buffer_description.flags = voice_buffer_flags;
  v->buffer_description.buffer_bytes = v->size;
  v->buffer_description.reserved = 0;
  v->buffer_description.format = &v->format;
  if (platform_buffer_create(sound_device, &v->buffer_description, &v->buffer, path) !=
      platform_ok) {
    v->buffer = nullptr;
    return;
  }
  // The lock may hand back the range in two pieces. With a size of 1000 and a first length of 600,
  // the second copy takes 400 bytes starting at samples + 600.
  if (platform_buffer_lock(v->buffer, 0, v->size, &v->lock_region1, &v->lock_length1,
                           &v->lock_region2, &v->lock_length2, 0) != platform_ok) {
    // Without a lock no samples were copied in, so the buffer is dropped and voice_ready rejects
    // the voice.
    platform_buffer_release(v->buffer);
    v->buffer = nullptr;
    return;
  }
  std::memcpy(v->lock_region1, v->samples, v->lock_length1);
  if (v->lock_region2 != nullptr)
    std::memcpy(v->lock_region2, v->samples + v->lock_length1, v->lock_length2);
  platform_buffer_unlock(v->buffer, v->lock_region1, v->lock_length1, v->lock_region2,
                         v->lock_length2);
}

bool voice_ready(const Voice* v) { return v != nullptr && v->loaded != 0 && v->buffer != nullptr; }

}  // namespace

Voice::~Voice() {
  sample_block_free(samples);
  samples = nullptr;
  if (buffer != nullptr) platform_buffer_release(buffer);
  buffer = nullptr;
}

void sound_open() {
  // Every early return below leaves the device null, which makes each later voice_load return
  // none.
  sound_device = nullptr;
  // All three are looked up before the choice is made.
  PlatformWindow titled = platform_find_window(simulator_window_title, nullptr);
  PlatformWindow fs98 = platform_find_window(nullptr, simulator_window_class);
  PlatformWindow mscfs = platform_find_window(nullptr, newer_simulator_window_class);
  // The window title wins, then simulator_window_class, then the newer class.
  PlatformWindow window = titled != nullptr ? titled : fs98 != nullptr ? fs98 : mscfs;
  if (window == nullptr) return;
  PlatformSoundDevice device = nullptr;
  if (platform_sound_create(&device) != platform_ok) {
    // A failed create may still have stored a device, so it is released here.
    if (device != nullptr) platform_sound_release(device);
    return;
  }
  if (platform_sound_set_cooperative_level(device, window, platform_cooperative_normal) !=
      platform_ok) {
    platform_sound_release(device);
    return;
  }
  // Published only once the cooperative level is set, so a non-null global is a fully set up
  // device.
  sound_device = device;
}

void sound_close() {
  if (sound_device != nullptr) platform_sound_release(sound_device);
  sound_device = nullptr;
}

Voice* voice_load(const char* path) {
  if (!platform_find_first_file(path)) return nullptr;
  if (sound_device == nullptr) return nullptr;
  Voice* v = new Voice;
  v->loaded = wave_load(v, path);
  if (v->loaded == 1) voice_create_buffer(v, path);
  // Returned even when loaded is 0, so a non-null handle does not mean the voice can sound.
  return v;
}

void voice_free(Voice* v) { delete v; }

void voice_play(Voice* v, int32_t level, int32_t loop) {
  if (!voice_ready(v)) return;
  platform_buffer_set_volume(v->buffer, level);  // outcome not examined
  platform_buffer_play(v->buffer, loop != 0 ? platform_play_looping : 0);
}

void voice_stop(Voice* v) {
  if (!voice_ready(v)) return;
  platform_buffer_stop(v->buffer);
  // voice_play does not rewind, so this makes the next play start from the beginning.
  platform_buffer_set_position(v->buffer, 0);
}

void KV_CALL module_init() {
  sound_open();
  for (const VoiceSlot& slot : voice_slots) *slot.handle = voice_load(slot.path);
}

void KV_CALL module_deinit() {
  for (const VoiceSlot& slot : voice_slots) {
    if (*slot.handle != nullptr) voice_free(*slot.handle);
    *slot.handle = nullptr;
  }
  // Comes last because the voices' buffers were created from this device.
  sound_close();
}
