// The module's thirteen voices as the host knows them: by the label of the
// buffer made from each wave file, which is the file as the module names it
// (sound/voice_list.h, the list the module loads from).
#pragma once

#include <string>

#include "sound/voice_list.h"

// The handle name for a buffer's label ("gauges\KALVER\FAN.wav" -> "fan"),
// or null for a label that is none of the thirteen.
const char* voice_name_for_label(const std::string& label);
// The label for a handle name, or null.
const char* voice_label_for_name(const std::string& name);
// Every handle name in loading order, as a message lists them: "fan, dc_gen,
// ..., alt".
std::string voice_names();
