// The module's thirteen voices in loading order, the one list the module and
// the host both read: each handle's name without its "voice_" and the wave
// file the module loads it from, relative to the simulator's folder.
//
// KV_VOICE_LIST(X) calls X(name, file) for each voice, so that the module can
// pair each file with its handle `voice_<name>` (sound/voices.cpp); the host
// reads `voice_files`.
#pragma once

#include <cstddef>

#define KV_VOICE_LIST(X)                                      \
  X(fan, "gauges\\KALVER\\FAN.wav")                           \
  X(dc_gen, "gauges\\KALVER\\DC_GEN.wav")                     \
  X(ap_warn, "gauges\\KALVER\\ap_warn.wav")                   \
  X(cs, "gauges\\KALVER\\CS.wav")                             \
  X(pullup, "gauges\\KALVER\\pullup.wav")                     \
  X(terrain, "gauges\\KALVER\\terrain.wav")                   \
  X(too_low_terrain, "gauges\\KALVER\\too_low_terrain.wav")   \
  X(too_low_gear, "gauges\\KALVER\\too_low_gear.wav")         \
  X(too_low_flap, "gauges\\KALVER\\too_low_flap.wav")         \
  X(sink_rate, "gauges\\KALVER\\sink_rate.wav")               \
  X(glide_slope, "gauges\\KALVER\\glide_slope.wav")           \
  X(tcas, "gauges\\KALVER\\tcas.wav")                         \
  X(alt, "gauges\\KALVER\\alt.wav")

struct VoiceFile {
  const char* name;  // "fan", "dc_gen", ... "alt"
  const char* file;  // "gauges\KALVER\FAN.wav": also the label of the buffer made from it
};

inline constexpr VoiceFile voice_files[] = {
#define KV_VOICE_FILE(name, file) {#name, file},
    KV_VOICE_LIST(KV_VOICE_FILE)
#undef KV_VOICE_FILE
};
inline constexpr size_t voice_count = sizeof voice_files / sizeof voice_files[0];
static_assert(voice_count == 13);
