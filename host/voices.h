// The module's thirteen voices as the host knows them: by the wave file each
// buffer was made from, named by the module's handle without its "voice_".
#pragma once

#include <string>

struct HostVoice {
  const char* name;   // "fan", "dc_gen", ... "alt"
  const char* label;  // the wave file as the module names it: "gauges\KALVER\FAN.wav"
};

// In the module's loading order.
extern const HostVoice host_voices[13];

// The handle name for a buffer's label ("gauges\KALVER\FAN.wav" -> "fan"),
// or null for a label that is none of the thirteen.
const char* voice_name_for_label(const std::string& label);
// The label for a handle name, or null.
const char* voice_label_for_name(const std::string& name);
