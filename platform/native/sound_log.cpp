// The sound event log and the load in progress (see sound_log.h).
#include "platform/native/sound_log.h"

#include <optional>
#include <vector>

#include "platform/native/faults.h"
#include "platform/platform.h"

namespace {

std::vector<SoundEvent> events;

struct PendingLoad {
  std::string label;
  std::string format;
  std::string reason;
  bool opened = false;
};
std::optional<PendingLoad> pending;

}  // namespace

namespace native {

void log(SoundEvent e) {
  e.clock_ms = platform_clock_ms();
  events.push_back(std::move(e));
}

void load_settle() {
  if (!pending) return;
  SoundEvent e{SoundEvent::load_failed, pending->label};
  e.reason = pending->reason.empty() ? "unreadable" : pending->reason;
  e.source_format = pending->format;
  e.voice_made = pending->opened;
  pending.reset();
  log(std::move(e));
}

void load_begin(const std::string& label, bool found) {
  load_settle();
  if (!found) {
    SoundEvent e{SoundEvent::load_failed, label};
    e.reason = "no such file";
    log(std::move(e));
    return;
  }
  if (resources().devices == 0) {
    SoundEvent e{SoundEvent::load_failed, label};
    e.reason = "no sound device";
    log(std::move(e));
    return;
  }
  pending = PendingLoad{label, "", "", false};
}

void load_opened() {
  if (pending) pending->opened = true;
}
void load_format(const std::string& d) {
  if (pending) pending->format = d;
}
void load_failure(const std::string& reason) {
  if (pending && pending->reason.empty()) pending->reason = reason;
}

void load_filled(const std::string& label, uint32_t bytes) {
  if (!pending || pending->label != label) return;
  SoundEvent e{SoundEvent::loaded, label};
  e.source_format = pending->format;
  e.bytes = bytes;
  e.voice_made = true;
  pending.reset();
  log(std::move(e));
}

void log_reset() {
  events.clear();
  pending.reset();
}

}  // namespace native

const std::vector<SoundEvent>& native_sound_events() {
  native::load_settle();
  return events;
}
void native_sound_events_clear() {
  native::load_settle();
  events.clear();
}

const char* sound_event_kind_name(SoundEvent::Kind k) {
  switch (k) {
    case SoundEvent::loaded: return "loaded";
    case SoundEvent::load_failed: return "load_failed";
    case SoundEvent::volume_set: return "volume";
    case SoundEvent::play: return "play";
    case SoundEvent::stop: return "stop";
    case SoundEvent::released: return "released";
  }
  return "?";
}
