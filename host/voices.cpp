#include "host/voices.h"

const HostVoice host_voices[13] = {
    {"fan", "gauges\\KALVER\\FAN.wav"},
    {"dc_gen", "gauges\\KALVER\\DC_GEN.wav"},
    {"ap_warn", "gauges\\KALVER\\ap_warn.wav"},
    {"cs", "gauges\\KALVER\\CS.wav"},
    {"pullup", "gauges\\KALVER\\pullup.wav"},
    {"terrain", "gauges\\KALVER\\terrain.wav"},
    {"too_low_terrain", "gauges\\KALVER\\too_low_terrain.wav"},
    {"too_low_gear", "gauges\\KALVER\\too_low_gear.wav"},
    {"too_low_flap", "gauges\\KALVER\\too_low_flap.wav"},
    {"sink_rate", "gauges\\KALVER\\sink_rate.wav"},
    {"glide_slope", "gauges\\KALVER\\glide_slope.wav"},
    {"tcas", "gauges\\KALVER\\tcas.wav"},
    {"alt", "gauges\\KALVER\\alt.wav"},
};

const char* voice_name_for_label(const std::string& label) {
  for (const HostVoice& v : host_voices)
    if (label == v.label) return v.name;
  return nullptr;
}

const char* voice_label_for_name(const std::string& name) {
  for (const HostVoice& v : host_voices)
    if (name == v.name) return v.label;
  return nullptr;
}
