/*
 * Translates between voice file labels and names by searching voice_files in order for an exact
 * match, with null when none fits, and lists the names.
 */
#include "host/voices.h"

const char* voice_name_for_label(const std::string& label) {
  for (const VoiceFile& v : voice_files)
    if (label == v.file) return v.name;
  return nullptr;
}

const char* voice_label_for_name(const std::string& name) {
  for (const VoiceFile& v : voice_files)
    if (name == v.name) return v.file;
  return nullptr;
}

std::string voice_names() {
  std::string out;
  for (const VoiceFile& v : voice_files) out += (out.empty() ? "" : ", ") + std::string(v.name);
  return out;
}
