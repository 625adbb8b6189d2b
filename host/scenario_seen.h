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
// "key 0x10001 1", with " (sent by the host)" for a clicked rectangle's.
std::string describe_key(const KeyEvent& k);
// Where an element's values stand: its frame, hidden, or not yet asked.
std::string describe_frame(const ElementView& v);

// The first play or stop request at or after `from` (ev.size() when none).
size_t next_request(const std::vector<SoundEvent>& ev, size_t from);
// The level of the play at `i`: the volume last asked for that voice before it.
std::optional<int32_t> play_level(const std::vector<SoundEvent>& ev, size_t i);
// "voice fan play 50 loop", "voice dc_gen stop".
std::string describe_request(const std::vector<SoundEvent>& ev, size_t i);
