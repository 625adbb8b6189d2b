// The module's thirteen voices and its start-up and shut-down routines.
#pragma once

#include <cstdint>

#include "frame/records.h"

class Voice;

// Module-wide voice handles: a voice, or none (file or sound device missing).
extern Voice* voice_fan;
extern Voice* voice_dc_gen;
extern Voice* voice_ap_warn;
extern Voice* voice_cs;
extern Voice* voice_pullup;
extern Voice* voice_terrain;
extern Voice* voice_too_low_terrain;
extern Voice* voice_too_low_gear;
extern Voice* voice_too_low_flap;
extern Voice* voice_sink_rate;
extern Voice* voice_glide_slope;
extern Voice* voice_tcas;
extern Voice* voice_alt;

void KV_CALL module_init();
void KV_CALL module_deinit();

// Plays a voice at `level` (handed to the buffer's volume unchanged), looping
// when loop is non-zero; nothing is rewound first. Does nothing for none or a
// silent voice.
void voice_play(Voice* v, int32_t level, int32_t loop);
// Stops a voice and sets its play position to 0.
void voice_stop(Voice* v);
