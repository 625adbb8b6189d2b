// Describing what a scenario saw, for the failure messages of its
// expectations, and reading the voice requests out of the sound log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/control.h"

struct ElementView;
struct KeyEvent;

// A value as the scenario language writes it ("nan" for NaN).
std::string describe_value(double v);
// "key 0x10106 0 (heading_mode: engages or releases the heading mode)": the
// number and value, then the event's name and what it does where the host's
// table knows it, and "sent by the host" for a clicked rectangle's.
std::string describe_key(const KeyEvent& k);
// "; expected 0x1018C (engine1_start: ...)": the event an expectation wanted.
std::string describe_wanted_key(uint32_t event);
// Where an element's values stand: its frame, hidden, or not yet asked.
std::string describe_frame(const ElementView& v);

// The first play or stop request at or after `from` (ev.size() when none).
size_t next_request(const std::vector<SoundEvent>& ev, size_t from);
// The level of the play at `i`: the volume last asked for that voice before it.
std::optional<int32_t> play_level(const std::vector<SoundEvent>& ev, size_t i);
// "voice fan play 50 loop", "voice dc_gen stop".
std::string describe_request(const std::vector<SoundEvent>& ev, size_t i);
