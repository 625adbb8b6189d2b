// The sound event log and the load in progress (see sound_log.h).
#include "platform/native/sound_log.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/native/faults.h"
#include "platform/platform.h"

namespace {

// What the log holds: a buffer's event as the few fields its call gave, its
// label the buffer's kept one; a load's event whole. `events` is the log as
// its readers see it, made from `logged` as far as they have read.
struct Logged {
  SoundEvent::Kind kind;
  const std::string* label = nullptr;
  int32_t volume = 0;
  bool refused = false;
  uint32_t flags = 0;
  std::optional<int32_t> level;
  uint32_t clock_ms = 0;
  std::unique_ptr<SoundEvent> whole;
};
std::vector<Logged> logged;
std::vector<SoundEvent> events;  // logged[0, events.size()) as events
size_t requests_logged = 0;      // play and stop events in `logged`

// Forgetting past the requests the host keeps: the events before `kept_end`
// are kept; the requests after it, counted in `forgotten`, are not.
constexpr size_t none = SIZE_MAX;
size_t kept_end = none;
uint64_t forgotten = 0;

bool is_request(SoundEvent::Kind k) { return k == SoundEvent::play || k == SoundEvent::stop; }

size_t requests_in(size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from; i < to; ++i) n += is_request(logged[i].kind);
  return n;
}

SoundEvent event_of(const Logged& l) {
  if (l.whole) return *l.whole;
  SoundEvent e{l.kind, *l.label};
  e.volume = l.volume;
  e.refused = l.refused;
  e.flags = l.flags;
  e.level = l.level;
  e.clock_ms = l.clock_ms;
  return e;
}

// Drops the log's events [from, to).
void drop(size_t from, size_t to) {
  logged.erase(logged.begin() + static_cast<long>(from), logged.begin() + static_cast<long>(to));
  if (events.size() > from)
    events.erase(events.begin() + static_cast<long>(from),
                 events.begin() + static_cast<long>(std::min(to, events.size())));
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
  requests_logged += is_request(e.kind);
  Logged l{e.kind};
  l.whole = std::make_unique<SoundEvent>(std::move(e));
  logged.push_back(std::move(l));
}

void log(const BufferEvent& e) {
  requests_logged += is_request(e.kind);
  logged.push_back(
      Logged{e.kind, e.label, e.volume, e.refused, e.flags, e.level, platform_clock_ms(), nullptr});
}

const std::string* keep_label(const std::string& label) {
  // A module names a few dozen wave files; kept past the exit's destructors.
  static auto* labels = new std::set<std::string>;
  return &*labels->insert(label).first;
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
  events.reserve(logged.size());
  for (size_t i = events.size(); i < logged.size(); ++i) events.push_back(event_of(logged[i]));
  return events;
}
void native_sound_events_clear() {
  native::load_settle();
  logged.clear();
  events.clear();
  requests_logged = 0;
  kept_end = none;
  forgotten = 0;
}

void native_sound_events_forget(size_t before, size_t requests) {
  native::load_settle();
  if (before >= logged.size()) {
    native_sound_events_clear();
    return;
  }
  requests_logged -= requests_in(0, before);
  drop(0, before);
  // The kept requests end after the `requests`-th from the front, or where
  // they ended already: what came after that is past them for good.
  size_t end = 0;
  if (kept_end != none) {
    end = kept_end > before ? kept_end - before : 0;
  } else {
    if (requests_logged <= requests) return;
    for (size_t seen = 0; seen < requests; ++end) seen += is_request(logged[end].kind);
  }
  const size_t dropped = requests_in(end, logged.size());
  forgotten += dropped;
  requests_logged -= dropped;
  drop(end, logged.size());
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
