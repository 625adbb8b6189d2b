// The host's systems model: what the host does with the key events the panel
// sends, so that the panel can be seen behaving as in flight without the
// simulator. The gear lever lowers the legs, the light switches light the
// lights, the radio knobs step the frequencies, the start selector spools the
// engines up and brings their generators on line.
//
// Data first: one row per key event (host/systems_table.cpp) says which host
// variables the event changes and how, with a small set of kinds: set, toggle,
// step with limits or wrap, a packed-decimal step with carry within a radio's
// band or a transponder digit 0 to 7, a ramp toward a target over time, and a
// few named models (host/systems_models.cpp) where a ramp is not enough.
// docs/host-systems.md shows the same table (a unit test keeps the two alike).
//
// The model runs inside the host frame, on the host clock: at the start of
// each frame, before any gauge's pre-update, it applies the key events
// received since the last frame, each at the clock reading it arrived at,
// and moves the timed models up to the present reading. Nothing depends on
// the wall clock, so a scenario runs the same every time. It is off unless
// switched on: `systems on` in a scenario, on by default in the view.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class Host;
class VariableStore;
class Words;
struct Step;

// Switches the systems model on or off for this host (the view calls
// enable_systems(host) once after it loads the module). Switching on when on,
// or off when off, changes nothing; switching on again starts afresh.
void enable_systems(Host& host, bool on = true);
bool systems_enabled(const Host& host);

// The scenario command `systems on|off` (its row is in the command table).
Step parse_systems(Words& w);

enum class EffectKind {
  none,    // the host keeps no variable for it
  set,     // the variable becomes a constant, the value sent, or a flag of it
  toggle,  // 1 when it was 0, else 0
  step,    // plus a signed amount, held within limits or wrapped around them
  digits,  // a packed-decimal step: a radio frequency with carry within its band, or one transponder digit
  ramp,    // moves a lever or handle that a named model's variables follow over time
  model,   // a named model does what a ramp cannot
};
const char* effect_kind_name(EffectKind k);

enum class SetFrom { constant, value, flag };  // set: the amount, the value sent, 1 if it is non-zero
enum class Ends { limit, wrap };               // step: held within [low, high], or wrapped into [low, high)

// A packed-decimal quantity: one of the radios (its frequency as four BCD
// digits in the low 16 bits of the token, with the leading 1 of the megahertz
// implied for NAV and COM, and the ADF's tenths in a second token) or the
// transponder code. Frequencies are counted in `unit_khz` steps between `low`
// and `high` inclusive, on a grid of `grid` counts.
struct PackedBand {
  enum Layout { mhz, khz_tenths, code } layout;
  const char* name;       // "COM"
  uint32_t token;         // the four digits
  uint32_t tenths_token;  // khz_tenths: the tenths digit; else 0
  bool quarter;           // mhz: 25 kHz channels, a last digit of 2 or 7 meaning 5 kHz more
  int32_t low, high;      // in counts: kHz (mhz) or tenths of kHz (khz_tenths)
  int32_t grid;           // the channel spacing, in counts
};

struct SystemsState;
struct Effect;

// A named model: a short function or two with its constants in one place.
struct NamedModel {
  const char* name;  // "gear_legs"
  // The host variables it moves over time, 0-terminated (empty for none).
  uint32_t moves[24];
  // The event's effect at once (null: the row's own kind does it).
  void (*on_event)(const Effect& e, int32_t value, SystemsState& s, VariableStore& v);
  // Moves its variables over `seconds` of the host clock (null: nothing timed).
  void (*advance)(double seconds, SystemsState& s, VariableStore& v);
};

// What one key event does. `token` is the variable the row changes (the
// lever or handle of a ramp, the mode of the autopilot model); `amount`,
// `low`, `high` and `ends` are the kind's parameters; `index` picks an engine
// (0, 1) or a transponder digit (3 first ... 0 last) where the row needs one.
struct Effect {
  EffectKind kind = EffectKind::none;
  uint32_t token = 0;
  SetFrom from = SetFrom::constant;
  double amount = 0;
  double low = 0, high = 0;
  Ends ends = Ends::limit;
  const PackedBand* band = nullptr;
  const NamedModel* model = nullptr;
  int index = 0;
  const char* note = "";  // a few words more for the page, or ""
};

struct EffectRow {
  uint32_t event;
  Effect effect;
};

// One row per key event of frame/key_events.h, sorted by event number.
std::span<const EffectRow> systems_effects();
const EffectRow* find_effect(uint32_t event);
// The named models, in the order they advance.
std::span<const NamedModel* const> systems_models();
// Whether the model moves this variable (set, toggle, step or over time).
bool systems_moves(uint32_t token);

// The row's "what it does" in words, made from its kind and parameters (the
// page shows it), and the variables it names.
std::string describe_effect(const Effect& e);
std::vector<uint32_t> effect_tokens(const Effect& e);
// The page's table, as docs/host-systems.md holds it between its markers.
std::string systems_table_markdown();

// Packed-decimal helpers (the digits kind), exposed for the tests.
int32_t band_counts(const PackedBand& b, const VariableStore& v);
void set_band_counts(const PackedBand& b, int32_t counts, VariableStore& v);

struct EngineState {
  bool starter = false;  // a start event arrived in the interval being run
  bool running = false;  // lit: fuel burning
  bool fuel_cut = false; // the last condition-set event cut the fuel
};

struct SystemsState {
  EngineState engine[2];
};

// The model of one host: events heard, each with the clock reading it came
// at, are applied and the time between them run at the next frame.
class SystemsModel {
 public:
  // Starts at the clock reading `now_ms`, adopting what the variables say
  // (an engine turning at light-off or more with its fuel on is running).
  SystemsModel(const VariableStore& v, uint32_t now_ms);

  void hear(uint32_t event, int32_t value, uint32_t at_ms);
  // Applies what was heard, in order, and moves the timed models to `now_ms`.
  void run(VariableStore& v, uint32_t now_ms);

  const SystemsState& state() const { return state_; }

  // The longest stretch the models are moved at once: a longer one (the
  // clock set far ahead) counts as this long, and one of 2^31 ms or more
  // (the clock set back) as none. Within it they move in steps of at most
  // `tick_ms`, so the thresholds they cross are crossed in order.
  static constexpr uint32_t longest_ms = 600000;
  static constexpr uint32_t tick_ms = 20;

 private:
  void advance(VariableStore& v, uint32_t to_ms);

  struct Heard {
    uint32_t event;
    int32_t value;
    uint32_t at_ms;
  };
  std::vector<Heard> heard_;
  uint32_t last_ms_;
  SystemsState state_;
};

// Applies one row to the variables at once (the timed part waits for run).
void apply_effect(const Effect& e, int32_t value, SystemsState& s, VariableStore& v);
