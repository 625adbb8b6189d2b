// The sound device's event log, and the voice load being logged: begun by
// the file search, described by the file and conversion calls as they go,
// ended by the buffer filled from it or by the next load.
#pragma once

#include <optional>
#include <string>

#include "platform/native/control.h"

namespace native {

// Appends an event stamped with the present clock reading.
void log(SoundEvent e);

// A buffer's label kept for the life of the process, for its events to name
// without a copy of their own.
const std::string* keep_label(const std::string& label);

// An event a buffer's call logs at every call (volume_set, play, stop,
// released): its label is the buffer's kept one, and the log's event is made
// from it only when the log is read.
struct BufferEvent {
  SoundEvent::Kind kind;
  const std::string* label;
  int32_t volume = 0;
  bool refused = false;
  uint32_t flags = 0;
  std::optional<int32_t> level;
};
// Appends it stamped with the present clock reading.
void log(const BufferEvent& e);

void load_begin(const std::string& label, bool found);
void load_opened();
void load_format(const std::string& description);
void load_failure(const std::string& reason);
// A buffer made for `label` was filled: the load in progress, if it is that
// voice's, has succeeded.
void load_filled(const std::string& label, uint32_t bytes);
// Logs the load in progress as failed, if there is one.
void load_settle();

void log_reset();

}  // namespace native
