// What each gauge's own code does beyond its records: the key events it sends
// itself (a mouse rectangle's event, which the host sends, is in the records),
// the voices it plays, and the module-wide cockpit state (frame/cockpit_state.h)
// it writes and reads. The records cannot tell these, so they are listed here
// once: the key events by the constants of frame/key_events.h, the voices and
// the state by the names of sound/voice_list.h and KV_MODULE_STATE; `panelhost doc` shows them on each gauge's page, and
// tests/unit/gauge_effects_test.cpp holds the list to the gauge sources and to
// what the module sends and plays in every scenario of tests/scenarios.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct GaugeEffects {
  const char* gauge;                        // "OH"
  std::span<const uint32_t> sends;          // key events sent by the code: key_engine1_start
  std::span<const char* const> voices;      // voices played: "cs"
  std::span<const char* const> writes;      // cockpit state written (and maybe read)
  std::span<const char* const> reads;       // cockpit state only read
};

// Every gauge of the catalogue, in catalogue order.
std::span<const GaugeEffects> gauge_effects();
// The row of a gauge, or null.
const GaugeEffects* find_gauge_effects(std::string_view gauge);
