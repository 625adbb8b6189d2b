// The trace's lines (see trace.h).
#include "host/trace.h"

#include <charconv>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/element_kinds.h"
#include "host/error.h"
#include "host/host.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/variables.h"
#include "platform/native/control.h"

namespace {

std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {  // the module's texts are 8-bit: read as Latin-1
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      out += b;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity, so these become null. to_chars gives the shortest digits that read
// back as the same double and ignores the locale, so the decimal mark is a point.
std::string json_number(double v) {
  if (!std::isfinite(v)) return "null";
  char b[32];
  auto [p, ec] = std::to_chars(b, b + sizeof b, v);
  return ec == std::errc() ? std::string(b, p) : "null";
}

}  // namespace

Trace::Trace(const std::string& path) : path_(path), out_(path, std::ios::trunc) {
  if (!out_) fail();
}

// Puts both reading places at the start of the host's logs, so the next events call writes all
// they hold.
void Trace::start_file() {
  keys_ = 0;
  sounds_ = 0;
}

// Call it after events: entries not yet written when the place jumps to the log's end would be
// left out of the trace.
void Trace::sounds_forgotten(ScenarioRun& r) { sounds_ = r.host().sound_events().size(); }
void Trace::keys_forgotten(ScenarioRun& r) { keys_ = r.host().key_events().size(); }

// The places keys_ and sounds_ persist between calls, so an entry is written once. Within one call
// the key lines come before the sound lines.
void Trace::events(ScenarioRun& r) {
  const auto& keys = r.host().key_events();
  for (; keys_ < keys.size(); ++keys_) {
    const KeyEvent& k = keys[keys_];
    char b[32];
    std::snprintf(b, sizeof b, "0x%" PRIX32, k.event);
    out_ << head(r, "key") << ",\"event\":\"" << b << "\"";
    if (const KeyEventInfo* info = find_key_event(k.event))
      out_ << ",\"name\":" << json_string(info->name);
    out_ << ",\"value\":" << k.value << ",\"by_host\":" << (k.by_host ? "true" : "false")
         << "}\n";
  }
  const auto& sounds = r.host().sound_events();
  for (; sounds_ < sounds.size(); ++sounds_) {
    const SoundEvent& e = sounds[sounds_];
    // A sound line carries the time of the sound itself, while a key line carries the clock at the
    // time of writing.
    out_ << head(r, "voice", e.clock_ms) << ",\"voice\":" << json_string(voice_name(e.label))
         << ",\"event\":\"" << sound_event_kind_name(e.kind) << "\"";
    if (e.kind == SoundEvent::volume_set)
      out_ << ",\"volume\":" << e.volume << ",\"refused\":" << (e.refused ? "true" : "false");
    if (e.kind == SoundEvent::play) out_ << ",\"loop\":" << ((e.flags & 1) ? "true" : "false");
    if (e.kind == SoundEvent::load_failed) out_ << ",\"reason\":" << json_string(e.reason);
    out_ << "}\n";
  }
  check();
}

// Pending events are written first, so they stand before the line for the variable. mouse and
// frame do the same.
void Trace::var(ScenarioRun& r, uint32_t token, double value) {
  events(r);
  char b[32];
  std::snprintf(b, sizeof b, "0x%" PRIx32, token);
  out_ << head(r, "var") << ",\"token\":\"" << b << "\"";
  if (const TokenInfo* t = find_token(token)) out_ << ",\"name\":" << json_string(t->name);
  out_ << ",\"value\":" << json_number(value) << "}\n";
  check();
}

void Trace::mouse(ScenarioRun& r, const std::string& gauge, int rect, int32_t x, int32_t y,
                  uint32_t flags, uint32_t key_event) {
  events(r);
  char b[32];
  std::snprintf(b, sizeof b, "0x%08" PRIX32, flags);
  out_ << head(r, "mouse") << ",\"gauge\":" << json_string(gauge) << ",\"rect\":" << rect;
  InstalledGauge* g = r.host().installed(gauge);
  if (const char* name = g ? r.names().rect(g->header, static_cast<size_t>(rect)) : nullptr)
    out_ << ",\"name\":" << json_string(name);
  // A rectangle that sends a key event reports that event instead of point and flags, and the
  // buffer with the flags is reused for it.
  if (key_event != 0) {
    std::snprintf(b, sizeof b, "0x%" PRIX32, key_event);
    out_ << ",\"key_event\":\"" << b << "\"}\n";
  } else {
    out_ << ",\"x\":" << x << ",\"y\":" << y << ",\"flags\":\"" << b << "\"}\n";
  }
  check();
}

void Trace::frame(ScenarioRun& r) {
  events(r);
  out_ << head(r, "frame") << ",\"frame\":" << r.host().frame_count() << ",\"gauges\":[";
  bool first_gauge = true;
  for (const InstalledGauge& g : r.host().gauges()) {
    out_ << (first_gauge ? "" : ",") << "{\"gauge\":" << json_string(g.header->name)
         << ",\"elements\":[";
    first_gauge = false;
    for (size_t i = 0; i < g.views.size(); ++i) {
      const ElementView& v = g.views[i];
      const ElementKindInfo& kind = element_kind(v.element->kind);
      out_ << (i ? "," : "") << "{\"n\":" << i;
      if (const char* name = r.names().element(g.header, i))
        out_ << ",\"name\":\"" << name << "\"";
      out_ << ",\"kind\":\"" << kind.name << "\",\"drawn\":" << (v.asked ? "true" : "false");
      // Values are written just for an element that was asked in this frame; the others end after
      // drawn being false.
      if (v.asked) {
        for (int a = 0; a < kind.axis_count; ++a)
          out_ << ",\"" << kind.axes[a].name << "\":" << json_number(v.values[a]);
        if (v.element->kind == icon)
          out_ << ",\"frame\":" << (v.frame ? std::to_string(*v.frame) : "null");
        if (v.element->kind == string) out_ << ",\"text\":" << json_string(v.text);
      }
      out_ << "}";
    }
    out_ << "]}";
  }
  out_ << "]}\n";
  check();
}

void Trace::flush() {
  out_.flush();
  check();
}

// Leaves the JSON object open: the caller adds its own fields and the closing brace.
std::string Trace::head(ScenarioRun& r, const char* type) {
  return head(r, type, r.host().clock_ms());
}
std::string Trace::head(ScenarioRun& r, const char* type, uint32_t clock_ms) {
  return "{\"type\":\"" + std::string(type) + "\",\"file\":" + json_string(r.file()) +
         ",\"line\":" + std::to_string(r.line()) + ",\"clock_ms\":" + std::to_string(clock_ms);
}

// A failed stream stays failed, so an error met while buffered text goes out is still found at a
// later check. Text left in the buffer is checked by flush.
void Trace::check() {
  if (!out_) fail();
}

void Trace::fail() {
  // Read before anything else here can change it. When it is 0 the message goes without a reason.
  int e = errno;
  throw HostError(path_ + ": cannot write the trace file" +
                  (e != 0 ? std::string(" (") + std::strerror(e) + ")" : std::string()));
}
