// The host's systems model: the effect kinds, the model that applies the
// rows on the host clock, the page's table, and the switch that the view and
// the `systems` scenario command use.
#include "host/systems.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "frame/tokens.h"
#include "host/host.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/systems_models.h"
#include "host/variables.h"

// Key events queue in the model until run() replays them: for each one it advances the timed
// models to the event's clock reading, then finds the event's row and lets apply_effect change the
// variable store. Variables hold nearly everything; the engine flags and the last clock reading
// live in the model itself. The same rows also feed the text functions, so the page's wording is
// derived from the parameters that drive the behaviour. Radio and transponder steps pass through
// helpers that convert between packed digits and plain counts.
const char* effect_kind_name(EffectKind k) {
  switch (k) {
    case EffectKind::none: return "none";
    case EffectKind::set: return "set";
    case EffectKind::toggle: return "toggle";
    case EffectKind::step: return "step";
    case EffectKind::digits: return "digits";
    case EffectKind::ramp: return "ramp";
    case EffectKind::model: return "model";
  }
  return "?";
}

const EffectRow* find_effect(uint32_t event) {
  auto rows = systems_effects();
  // The binary search relies on the rows being sorted by event number; a row out of order could be
  // missed. An event without a row yields null, which run() skips.
  auto it = std::lower_bound(rows.begin(), rows.end(), event,
                             [](const EffectRow& r, uint32_t e) { return r.event < e; });
  return it != rows.end() && it->event == event ? &*it : nullptr;
}

bool systems_moves(uint32_t token) {
  // Zero stands for "no variable" and also pads the models' moves arrays, so without this exit it
  // would match the padding.
  if (token == 0) return false;
  for (const EffectRow& r : systems_effects()) {
    auto t = effect_tokens(r.effect);
    if (std::find(t.begin(), t.end(), token) != t.end()) return true;
  }
  // Needed besides the rows because effect_tokens lists a model's moved variables only for ramp
  // rows, so the engine variables are found only here.
  for (const NamedModel* m : systems_models())
    for (uint32_t t : m->moves)
      if (t == token) return true;
  return false;
}

namespace {

// The low 16 bits of a packed-decimal token, as the gauges read it; a value
// with no 32-bit reading (NaN, out of range) reads 0.
uint32_t packed(const VariableStore& v, uint32_t token) {
  return to_u32(v.get(token)).value_or(0) & 0xFFFFu;
}

uint32_t digit(uint32_t packed_value, int i) { return (packed_value >> (4 * i)) & 0xFu; }

// Four digits read as a decimal number; a nibble above 9 counts as its value.
int32_t decimal4(uint32_t p) {
  // For example 0x1A05 gives 1000 + 10 * 100 + 0 + 5 = 2005.
  return static_cast<int32_t>(digit(p, 3) * 1000 + digit(p, 2) * 100 + digit(p, 1) * 10 + digit(p, 0));
}

uint32_t bcd4(int32_t n) {
  uint32_t out = 0;
  // Takes the lowest decimal digit first, so 1802 becomes 0x1802; digits beyond the fourth are
  // dropped.
  for (int i = 0; i < 4; ++i, n /= 10) out |= static_cast<uint32_t>(n % 10) << (4 * i);
  return out;
}

int64_t floor_mod(int64_t a, int64_t m) {
  // C++ remainders take the sign of the dividend: -1 % 8 is -1, which becomes 7 here, so stepping
  // below the low end wraps to the top.
  int64_t r = a % m;
  return r < 0 ? r + m : r;
}

// A stepped value rounded to a millionth of the step's decimal place, so that
// steps of 0.01 keep a two-decimal number.
double on_grid(double v, double amount) {
  // An amount of 0.01 gives 2 + 6 = 8 decimal places. An amount of 0, or a product that overflows,
  // leaves no finite result, and the value is returned unrounded.
  double places = std::ceil(-std::log10(std::fabs(amount))) + 6;
  double k = std::pow(10.0, places);
  double r = std::round(v * k) / k;
  return std::isfinite(r) ? r : v;
}

void step_value(const Effect& e, VariableStore& v) {
  // A value that is no number is stepped from the low limit, and so is an
  // infinite one that wraps.
  double x = v.get(e.token);
  if (std::isnan(x) || (e.ends == Ends::wrap && !std::isfinite(x))) x = e.low;
  x += e.amount;
  if (e.ends == Ends::wrap) {
    const double span = e.high - e.low;
    // The inner fmod can be negative, so the span is added and the remainder taken again: with
    // limits 0 and 360, -1 becomes 359 and 360 becomes 0.
    x = e.low + std::fmod(std::fmod(x - e.low, span) + span, span);
    x = on_grid(x, e.amount);
    // Rounding to the grid can lift a value just under the high limit onto it, which the half-open
    // range excludes.
    if (x >= e.high) x = e.low;
  } else {
    // The inner clamp makes an infinite value finite before rounding; the outer one undoes any
    // rounding past a limit.
    x = std::clamp(on_grid(std::clamp(x, e.low, e.high), e.amount), e.low, e.high);
  }
  v.set(e.token, x);
}

void step_digits(const Effect& e, VariableStore& v) {
  const PackedBand& b = *e.band;
  if (b.layout == PackedBand::code) {
    uint32_t p = packed(v, b.token);
    // A transponder digit is octal, so a nibble of 8 or more counts as 7. The digit wraps without
    // carry: 0x1270 with index 1 and amount +1 becomes 0x1200.
    int64_t d = std::min<uint32_t>(digit(p, e.index), 7);
    uint32_t next = static_cast<uint32_t>(floor_mod(d + static_cast<int64_t>(e.amount), 8));
    p = (p & ~(0xFu << (4 * e.index))) | (next << (4 * e.index));
    v.set(b.token, p);
    return;
  }
  int64_t counts = std::clamp(band_counts(b, v), b.low, b.high);
  // Adding the grid to the span keeps the high end reachable. In a band of 118000 to 135975 with
  // grid 25 the modulus is 18000, so one step down from 118000 lands on 135975 and one step up
  // from there returns to 118000.
  counts = b.low + floor_mod(counts + static_cast<int64_t>(e.amount) - b.low,
                             static_cast<int64_t>(b.high) - b.low + b.grid);
  set_band_counts(b, static_cast<int32_t>(counts), v);
}

}  // namespace

int32_t band_counts(const PackedBand& b, const VariableStore& v) {
  const uint32_t p = packed(v, b.token);
  switch (b.layout) {
    case PackedBand::mhz: {
      int32_t khz = 100000 + decimal4(p) * 10;
      // Four digits cannot hold the final 5 kHz of a 25 kHz channel: digits 1802 read as 118020,
      // and the last digit 2 makes it 118025.
      if (b.quarter && (digit(p, 0) == 2 || digit(p, 0) == 7)) khz += 5;
      return khz;
    }
    case PackedBand::khz_tenths:
      return decimal4(p) * 10 + static_cast<int32_t>(digit(packed(v, b.tenths_token), 0));
    case PackedBand::code:
      return decimal4(p);
  }
  return 0;
}

void set_band_counts(const PackedBand& b, int32_t counts, VariableStore& v) {
  switch (b.layout) {
    case PackedBand::mhz:
      // The division drops the odd 5 kHz, which band_counts restores for quarter bands: 118025 is
      // stored as 1802.
      v.set(b.token, bcd4((counts - 100000) / 10));
      break;
    case PackedBand::khz_tenths:
      v.set(b.token, bcd4(counts / 10));
      v.set(b.tenths_token, static_cast<uint32_t>(counts % 10));
      break;
    case PackedBand::code:
      v.set(b.token, bcd4(counts));
      break;
  }
}

void apply_effect(const Effect& e, int32_t value, SystemsState& s, VariableStore& v) {
  switch (e.kind) {
    case EffectKind::none:
      break;
    case EffectKind::set:
      switch (e.from) {
        case SetFrom::constant: v.set(e.token, e.amount); break;
        case SetFrom::value: v.set(e.token, std::clamp(static_cast<double>(value), e.low, e.high)); break;
        case SetFrom::flag: v.set(e.token, value != 0 ? 1 : 0); break;
      }
      break;
    case EffectKind::toggle:
      v.set(e.token, v.get(e.token) == 0 ? 1 : 0);
      break;
    case EffectKind::step:
      step_value(e, v);
      break;
    case EffectKind::digits:
      step_digits(e, v);
      break;
    case EffectKind::ramp:
    case EffectKind::model:
      // For a ramp this moves only the lever or handle; the variables that follow it move in the
      // model's advance.
      if (e.model->on_event) e.model->on_event(e, value, s, v);
      break;
  }
}

// The model on the host clock

SystemsModel::SystemsModel(const VariableStore& v, uint32_t now_ms) : last_ms_(now_ms) {
  // Without adopting a running state, an engine already turning with fuel on would count as unlit
  // and run down from the first advance.
  const uint32_t condition[2] = {tok_engine1_condition_lever_raw, tok_engine2_condition_lever_raw};
  const uint32_t rpm[2] = {tok_engine1_rpm_pct, tok_engine2_rpm_pct};
  for (int i = 0; i < 2; ++i)
    state_.engine[i].running =
        v.get(condition[i]) > 0 && v.get(rpm[i]) >= engines::light_off_rpm_pct;
}

void SystemsModel::hear(uint32_t event, int32_t value, uint32_t at_ms) {
  heard_.push_back({event, value, at_ms});
}

void SystemsModel::advance(VariableStore& v, uint32_t to_ms) {
  // Unsigned subtraction gives the right interval over the wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
  uint32_t elapsed = to_ms - last_ms_;  // across the clock's wrap
  // Stored before the early return, so after the clock is set back the next interval counts from
  // the new reading.
  last_ms_ = to_ms;
  if (elapsed >= 0x80000000u) return;  // the clock was set back
  elapsed = std::min(elapsed, longest_ms);
  // Once even when no time passed, so a frame always finds the models'
  // variables as the models hold them.
  do {
    // The last step takes the remainder: 50 ms runs as 20, 20 and 10.
    const uint32_t h = std::min(elapsed, tick_ms);
    for (const NamedModel* m : systems_models())
      if (m->advance) m->advance(h / 1000.0, state_, v);
    elapsed -= h;
  } while (elapsed > 0);
}

void SystemsModel::run(VariableStore& v, uint32_t now_ms) {
  for (const Heard& h : heard_) {
    // Time up to the event runs under the old state first, so a lever moved mid-frame acts only
    // from its arrival.
    advance(v, h.at_ms);
    if (const EffectRow* row = find_effect(h.event)) apply_effect(row->effect, h.value, state_, v);
  }
  heard_.clear();
  advance(v, now_ms);
  // A start event turns the starter until the next frame; the overhead sends
  // it again at every frame while its selector is held.
  for (EngineState& e : state_.engine) e.starter = false;
}

// The switch

void enable_systems(Host& host, bool on) {
  // The null test keeps a repeated "on" from discarding the engine state and the queued events.
  if (on && host.systems() == nullptr)
    host.set_systems(std::make_unique<SystemsModel>(host.variables(), host.clock_ms()));
  else if (!on)
    host.set_systems(nullptr);
}

bool systems_enabled(const Host& host) { return host.systems() != nullptr; }

Step parse_systems(Words& w) {
  bool on = false;
  if (w.accept("on"))
    on = true;
  else if (!w.accept("off"))
    w.fail("\"on\" or \"off\"");
  w.end();
  // Parsing changes nothing; the switch happens when the scenario runs this step. The flag is
  // captured by value because the local is gone by then.
  return {nullptr, [on](ScenarioRun& r) { enable_systems(r.host(), on); }};
}

// The page

namespace {

std::string token_name(uint32_t token) {
  const TokenInfo* t = find_token(token);
  char b[32];
  std::snprintf(b, sizeof b, "0x%" PRIx32, token);
  return t != nullptr ? std::string("`") + t->name + "`" : b;
}

std::string number(double x) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", x);
  return b;
}

std::string signed_number(double x) { return (x < 0 ? "-" : "+") + number(std::fabs(x)); }

std::string frequency(const PackedBand& b, int32_t counts) {
  char out[32];
  if (b.layout == PackedBand::mhz)
    std::snprintf(out, sizeof out, b.quarter ? "%.3f" : "%.2f", counts / 1000.0);
  else
    std::snprintf(out, sizeof out, "%.1f", counts / 10.0);
  return out;
}

std::string describe_digits(const Effect& e) {
  const PackedBand& b = *e.band;
  // Index 3 is the leftmost digit, so it is described as digit 1 of 4.
  if (b.layout == PackedBand::code)
    return "transponder code, digit " + std::to_string(4 - e.index) + " of 4: " +
           signed_number(e.amount) + ", 7 going to 0";
  const bool mhz = b.layout == PackedBand::mhz;
  // Amounts are in counts, which are tenths of a kHz outside the mhz layout: 5 reads as +0.5 kHz.
  const double khz = mhz ? e.amount : e.amount / 10;
  std::string amount = std::fabs(khz) >= 1000 ? signed_number(khz / 1000) + " MHz"
                                               : signed_number(khz) + " kHz";
  return b.name + std::string(" frequency ") + amount + ", carrying into the digits above, " +
         "wrapping within " + frequency(b, b.low) + " to " + frequency(b, b.high) +
         (mhz ? " MHz" : " kHz");
}

}  // namespace

std::string describe_effect(const Effect& e) {
  // The note is dereferenced unchecked, so a row must leave it as an empty string, not null.
  std::string note = *e.note ? std::string(e.note) : std::string();
  const std::string t = e.token ? token_name(e.token) : std::string();
  switch (e.kind) {
    case EffectKind::none:
      return note;
    case EffectKind::set:
      switch (e.from) {
        case SetFrom::constant: return t + " = " + number(e.amount);
        case SetFrom::flag: return t + " = 1 when the value sent is not 0, else 0";
        case SetFrom::value:
          return t + " = the value sent" +
                 (std::isfinite(e.low) ? ", held within " + number(e.low) + " to " + number(e.high)
                                       : std::string());
      }
      break;
    case EffectKind::toggle:
      return t + " = 1 when it is 0, else 0";
    case EffectKind::step:
      return t + " " + signed_number(e.amount) +
             (e.ends == Ends::wrap ? ", wrapping within " : ", held within ") + number(e.low) +
             " to " + number(e.high);
    case EffectKind::digits:
      return describe_digits(e);
    case EffectKind::ramp:
      // Every ramp model other than the gear gets the flap wording below, so a new ramp model
      // needs its own branch.
      if (e.model == &gear_legs_model) return t + " to its other side (0 up, 1 down); the legs follow it";
      return t + " to the next detent " + (e.amount > 0 ? "out" : "in") + "; the flaps follow it";
    case EffectKind::model: {
      std::string what = e.model->name + std::string(" model");
      if (e.model == &autopilot_model) return what + ": " + t + " engaged, or released when engaged";
      return what + ", engine " + std::to_string(e.index + 1) + ": " + note;
    }
  }
  return note;
}

std::vector<uint32_t> effect_tokens(const Effect& e) {
  std::vector<uint32_t> out;
  if (e.token != 0) out.push_back(e.token);
  if (e.kind == EffectKind::digits && e.band->tenths_token != 0) out.push_back(e.band->tenths_token);
  // Rows of kind model add nothing here; the table covers those that have no token with a fixed
  // phrase.
  if (e.kind == EffectKind::ramp)
    for (uint32_t t : e.model->moves)
      if (t != 0) out.push_back(t);
  return out;
}

std::string systems_table_markdown() {
  std::string out =
      "| Event | Name | Kind | Variables | What the host does |\n"
      "|---|---|---|---|---|\n";
  for (const EffectRow& r : systems_effects()) {
    const KeyEventInfo* k = find_key_event(r.event);
    char ev[16];
    std::snprintf(ev, sizeof ev, "0x%" PRIx32, r.event);
    std::string tokens;
    for (uint32_t t : effect_tokens(r.effect)) tokens += (tokens.empty() ? "" : ", ") + token_name(t);
    if (tokens.empty())
      tokens = r.effect.kind == EffectKind::model ? "the engine's, below" : "none";
    out += std::string("| ") + ev + " | `key_" + (k ? k->name : "?") + "` | " +
           effect_kind_name(r.effect.kind) + " | " + tokens + " | " + describe_effect(r.effect) +
           " |\n";
  }
  return out;
}
