// Describing what a scenario saw, for its failure messages: values, key
// events, voice requests and frames as the scenario language writes them.
#include "host/scenario_seen.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "host/host.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/voices.h"

// A label the voice table doesn't know stands for itself, so the result is never missing and
// ignore lists can still match such a voice by its label.
std::string voice_name(const std::string& label) {
  const char* name = voice_name_for_label(label);
  return name != nullptr ? name : label;
}

std::string describe_value(double v) {
  if (std::isnan(v)) return "nan";
  char b[32];
  // With no precision given, to_chars writes the shortest text that reads back as the same double:
  // 0.1 gives "0.1", not a long tail of digits.
  auto [p, ec] = std::to_chars(b, b + sizeof b, v);
  return ec == std::errc() ? std::string(b, p) : "?";
}

namespace {

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%" PRIX32, v);
  return b;
}

// The log holds other kinds of event too; next_request steps over whatever this refuses.
bool is_request(const SoundEvent& e) {
  return e.kind == SoundEvent::play || e.kind == SoundEvent::stop;
}

}  // namespace

std::string describe_key(const KeyEvent& k) {
  const KeyEventInfo* info = find_key_event(k.event);
  std::string about = info ? std::string(info->name) + ": " + info->description : "";
  if (k.by_host) about += (about.empty() ? "" : "; ") + std::string("sent by the host");
  return "key " + hex(k.event) + " " + std::to_string(k.value) +
         (about.empty() ? "" : " (" + about + ")");
}

std::string describe_wanted_key(uint32_t event) {
  const KeyEventInfo* info = find_key_event(event);
  return "; expected " + hex(event) +
         (info ? " (" + std::string(info->name) + ": " + info->description + ")" : "");
}

// The index must lie inside the log, as nothing here checks it. An empty level is passed on and
// reads "(no level set)" in describe_request.
std::optional<int32_t> play_level(const std::vector<SoundEvent>& ev, size_t i) {
  return ev[i].level;  // the device notes the volume last asked with each play
}

std::string describe_request(const std::vector<SoundEvent>& ev, size_t i) {
  const SoundEvent& e = ev[i];
  std::string s = "voice " + voice_name(e.label);
  if (e.kind == SoundEvent::stop) return s + " stop";
  auto level = play_level(ev, i);
  return s + " play " + (level ? std::to_string(*level) : "(no level set)") +
         ((e.flags & 1) ? " loop" : " once");
}

// A start at or past the end comes back unchanged, so a caller can loop with next_request(ev, i +
// 1) until the result reaches ev.size().
size_t next_request(const std::vector<SoundEvent>& ev, size_t from) {
  while (from < ev.size() && !is_request(ev[from])) ++from;
  return from;
}

std::string describe_frame(const ElementView& v) {
  // The order of the tests matters: a missing frame number means "hidden" only once the gauge has
  // been framed and the element asked.
  if (!v.framed) return "no frame since the gauge was installed";
  if (!v.asked) return "not drawn (the element is hidden)";
  return v.frame ? "frame " + std::to_string(*v.frame) : "hidden (no frame drawn)";
}
