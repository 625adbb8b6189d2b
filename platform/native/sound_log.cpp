// The sound event log and the load in progress (see sound_log.h).
#include "platform/native/sound_log.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/native/faults.h"
#include "platform/platform.h"

namespace {

std::vector<SoundEvent> events;
size_t requests_logged = 0;  // play and stop events in `events`

// Forgetting past the requests the host keeps: the events before `kept_end`
// are kept; the requests after it, counted in `forgotten`, are not.
constexpr size_t none = SIZE_MAX;
size_t kept_end = none;
uint64_t forgotten = 0;

bool is_request(const SoundEvent& e) {
  return e.kind == SoundEvent::play || e.kind == SoundEvent::stop;
}

size_t requests_in(std::vector<SoundEvent>::const_iterator from,
                   std::vector<SoundEvent>::const_iterator to) {
  return static_cast<size_t>(std::count_if(from, to, is_request));
}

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
  requests_logged += is_request(e);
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
  native_sound_events_clear();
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
  requests_logged = 0;
  kept_end = none;
  forgotten = 0;
}

void native_sound_events_forget(size_t before, size_t requests) {
  native::load_settle();
  if (before >= events.size()) {
    native_sound_events_clear();
    return;
  }
  requests_logged -= requests_in(events.begin(), events.begin() + static_cast<long>(before));
  events.erase(events.begin(), events.begin() + static_cast<long>(before));
  // The kept requests end after the `requests`-th from the front, or where
  // they ended already: what came after that is past them for good.
  size_t end = 0;
  if (kept_end != none) {
    end = kept_end > before ? kept_end - before : 0;
  } else {
    if (requests_logged <= requests) return;
    for (size_t seen = 0; seen < requests; ++end) seen += is_request(events[end]);
  }
  const size_t dropped = requests_in(events.begin() + static_cast<long>(end), events.end());
  forgotten += dropped;
  requests_logged -= dropped;
  events.erase(events.begin() + static_cast<long>(end), events.end());
  kept_end = end;
}

uint64_t native_sound_requests_forgotten() { return forgotten; }

const char* sound_event_kind_name(SoundEvent::Kind k) {
  switch (k) {
    case SoundEvent::loaded: return "loaded";
    case SoundEvent::load_failed: return "load_failed";
    case SoundEvent::volume_set: return "volume_set";
    case SoundEvent::play: return "play";
    case SoundEvent::stop: return "stop";
    case SoundEvent::released: return "released";
  }
  return "?";
}
