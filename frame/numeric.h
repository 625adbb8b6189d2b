// Conversions every gauge shares: doubles to integers without undefined
// behaviour, elapsed time on the wrapping 32-bit clock, and text written into
// a string element's buffer within its character count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/records.h"
#include "frame/text_format.h"

// Truncates toward zero within [lo, hi]: values beyond either end give that
// end; NaN gives 0 when 0 is in range, else lo. Readouts clamp first so that a
// value too wide for the element's character count shows the nearest value
// that fits.
constexpr int32_t trunc_clamped(double v, int32_t lo, int32_t hi) {
  if (v != v) return (lo <= 0 && 0 <= hi) ? 0 : lo;
  if (v <= static_cast<double>(lo)) return lo;
  if (v >= static_cast<double>(hi)) return hi;
  return static_cast<int32_t>(v);
}

// A double as a 32-bit integer: truncated toward zero, NaN 0, out of range the
// nearest limit.
constexpr int32_t trunc_to_i32(double v) { return trunc_clamped(v, INT32_MIN, INT32_MAX); }

// Milliseconds from the clock reading `since_ms` (held in a double) to
// `now_ms`, across the wrap of the 32-bit clock about every 49.7 days.
constexpr uint32_t clock_elapsed_ms(uint32_t now_ms, double since_ms) {
  const uint32_t since =
      since_ms >= 0.0 && since_ms < 4294967296.0 ? static_cast<uint32_t>(since_ms) : 0u;
  return now_ms - since;
}

// Formats into a string element's buffer, never more than its character count
// plus the terminating zero, with printf's text (frame/text_format.h: the
// format is a literal, read when the module is compiled). Without a buffer
// nothing is written.
template <typename... Args>
void write_text(Element* e, text_format::Format<std::type_identity_t<Args>...> format,
                Args... args) {
  auto& s = *reinterpret_cast<StringElement*>(e);
  if (s.text == nullptr) return;
  format_text(s.text, static_cast<std::size_t>(s.char_count) + 1, format, args...);
}
