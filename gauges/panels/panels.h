// The overhead and glareshield panels: their module-wide switch and logic
// state, the callbacks other gauges share with them, and the small numeric
// helpers their logic and readouts use.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "frame/records.h"

// Overhead switches and electrical logic; flags hold 0 or 1.
extern int32_t l_bat_sw;
extern int32_t r_bat_sw;
extern int32_t l_avion_sw;
extern int32_t ess_avion_sw;
extern int32_t r_avion_sw;
extern int32_t inverter_sel;  // 1 (position 1), 0 (OFF), 2 (position 2)
extern int32_t start_l_sel;
extern int32_t start_r_sel;
extern int32_t start_l_timing;
extern int32_t start_r_timing;
extern double start_time_ms;  // clock reading of the latest start selection
extern int32_t dc_source_live;
extern int32_t wing_light_sw;
extern int32_t wing_light_prev;
extern int32_t seat_belt_sw;
extern int32_t seat_belt_chime_armed;
extern int32_t ap_warn_armed;

// Glareshield altitude alerter.
extern double alt_alert_within;  // 1.0 inside the 50 to 700 ft band with altitude hold on
extern int32_t alt_alert_armed;

// The EXT PWR ON lamp: lit (0) while external power is switched on and
// available, dark (-1) otherwise. Also the GND OP lamp of GOP.
double KV_CALL oh_ext_power_on_cb(Element*);

// A radio frequency readout from the packed-decimal value in the string's first
// variable slot: "%.2f" of the frequency with avionics power, six spaces and 999
// without. Also the COM readout of RDO.
double KV_CALL gs_frequency_cb(Element*);

// The gauge callbacks are declared with the catalogue (frame/catalogue.h).

// A double truncated toward zero to a 32-bit integer. NaN gives 0; values
// beyond the 32-bit range give the nearest end.
constexpr int32_t trunc_to_i32(double v) {
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Milliseconds from the clock reading `since_ms` to `now_ms`, across the wrap of
// the 32-bit clock (about every 49.7 days). `since_ms` is a reading of the same
// clock held in a double.
constexpr uint32_t clock_elapsed_ms(uint32_t now_ms, double since_ms) {
  const uint32_t since = since_ms >= 0.0 && since_ms < 4294967296.0
                             ? static_cast<uint32_t>(since_ms)
                             : 0u;
  return now_ms - since;
}

// Formats into a string element's buffer, never more than its character count
// plus the terminating zero. Without a buffer nothing is written.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
inline void panel_text(Element* e, const char* format, ...) {
  auto& s = *reinterpret_cast<StringElement*>(e);
  if (s.text == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(s.text, static_cast<size_t>(s.char_count) + 1, format, args);
  va_end(args);
}
