// The sound device's event log, and the voice load being logged: begun by
// the file search, described by the file and conversion calls as they go,
// ended by the buffer filled from it or by the next load.
#pragma once

#include <string>

#include "platform/native/control.h"

namespace native {

// Appends an event stamped with the present clock reading.
void log(SoundEvent e);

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
