#include "sound/voices.h"

// Placeholder until the sound device arrives: every handle is none.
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

void KV_CALL module_init() {}
void KV_CALL module_deinit() {}
void voice_play(Voice*, int32_t, int32_t) {}
void voice_stop(Voice*) {}
