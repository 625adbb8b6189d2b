#include "frame/text_format.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace {

// The text is put together here and copied out once: a field or a text too
// long for it goes to vsnprintf instead.
constexpr int room = 96;
constexpr int max_field = 32;  // widths; a number's digits are fewer
constexpr int max_decimals = 3;
constexpr uint32_t powers_of_ten[max_decimals + 1] = {1, 10, 100, 1000};

struct Spec {
  bool left = false;   // '-'
  bool zeros = false;  // '0'
  int width = 0;
  int precision = -1;  // none given
};

// Two decimal digits at a time: "00" to "99".
constexpr char digit_pairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

int digit_count(uint32_t n) {
  if (n < 10000) return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
  int count = 5;
  for (uint32_t limit = 100000; count < 10 && n >= limit; limit *= 10) ++count;
  return count;
}

// The decimal digits of n, written backwards before `end`.
void digits_before(char* end, uint32_t n) {
  while (n >= 100) {
    const uint32_t pair = (n % 100) * 2;
    n /= 100;
    *--end = digit_pairs[pair + 1];
    *--end = digit_pairs[pair];
  }
  if (n >= 10) {
    *--end = digit_pairs[n * 2 + 1];
    *--end = digit_pairs[n * 2];
  } else {
    *--end = static_cast<char>('0' + n);
  }
}

// Exactly `count` digits of n, leading zeros included, before `end`.
void fixed_digits_before(char* end, uint32_t n, int count) {
  for (int i = 0; i < count; ++i, n /= 10) *--end = static_cast<char>('0' + n % 10);
}

// Sign, integer digits and, with decimals, the point and `decimals` digits of
// `fraction`, padded as printf pads a number, at `p`, which has room for
// max_field characters or the number. Integers beyond 32 bits are split at
// 10^9 so that the digits come from 32-bit divisions: a 64-bit one is a
// library call on a 32-bit machine.
char* put_number(char* p, const Spec& spec, bool negative, uint64_t whole, uint32_t fraction,
                 int decimals) {
  constexpr uint32_t billion = 1000000000;
  const bool wide = whole > UINT32_MAX;
  const auto high = static_cast<uint32_t>(wide ? whole / billion : 0);
  const auto low = static_cast<uint32_t>(wide ? whole % billion : whole);
  const int digits = wide ? digit_count(high) + 9 : digit_count(low);
  int pad = spec.width - digits - (decimals > 0 ? decimals + 1 : 0) - (negative ? 1 : 0);
  if (!spec.left && !spec.zeros)
    for (; pad > 0; --pad) *p++ = ' ';
  if (negative) *p++ = '-';
  if (!spec.left)
    for (; pad > 0; --pad) *p++ = '0';
  p += digits;
  if (wide) {
    fixed_digits_before(p, low, 9);
    digits_before(p - 9, high);
  } else {
    digits_before(p, low);
  }
  if (decimals > 0) {
    *p++ = '.';
    p += decimals;
    fixed_digits_before(p, fraction, decimals);
  }
  for (; pad > 0; --pad) *p++ = ' ';
  return p;
}

// v * 10^decimals rounded to an integer, ties to even, from the exact binary
// value: v is m * 2^-shift with m below 2^53, so m * 10^decimals stays below
// 2^63 and the rounding is decided by the bits shifted out. False for NaN,
// the infinities and magnitudes from 2^53 on, which printf writes in full.
bool scaled_magnitude(double v, int decimals, uint64_t& scaled, bool& negative) {
  const auto bits = std::bit_cast<uint64_t>(v);
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  negative = (bits >> 63) != 0;
  if (exponent >= 1023 + 53) return false;
  const uint64_t m = exponent == 0 ? fraction : (fraction | (uint64_t{1} << 52));
  const int shift = exponent == 0 ? 1074 : 1075 - exponent;  // 0 or more
  const uint64_t product = m * powers_of_ten[decimals];
  if (shift == 0) {
    scaled = product;
  } else if (shift >= 64) {
    scaled = 0;  // below 2^63 / 2^64: under one half
  } else {
    uint64_t q = product >> shift;
    const uint64_t rest = product & ((uint64_t{1} << shift) - 1);
    const uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    scaled = q;
  }
  return true;
}

// "%.Nf" of v, N from 0 to max_decimals; null where printf must write it.
char* put_fixed(char* p, const Spec& spec, double v) {
  const int decimals = spec.precision < 0 ? 6 : spec.precision;
  if (decimals > max_decimals) return nullptr;
  uint64_t scaled = 0;
  bool negative = false;
  if (!scaled_magnitude(v, decimals, scaled, negative)) return nullptr;
  const uint32_t unit = powers_of_ten[decimals];
  if (scaled <= UINT32_MAX) {
    const auto small = static_cast<uint32_t>(scaled);
    return put_number(p, spec, negative, small / unit, small % unit, decimals);
  }
  return put_number(p, spec, negative, scaled / unit, static_cast<uint32_t>(scaled % unit),
                    decimals);
}

char* put_int(char* p, const Spec& spec, int32_t n) {
  const bool negative = n < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  return put_number(p, spec, negative, magnitude, 0, 0);
}

// Null when the string does not fit in what is left.
char* put_string(char* p, const char* limit, const Spec& spec, const char* s) {
  int count = 0;
  while (s[count] != '\0') ++count;
  int pad = spec.width - count;
  if (count > limit - p - max_field) return nullptr;
  if (!spec.left)
    for (; pad > 0; --pad) *p++ = ' ';
  for (int i = 0; i < count; ++i) *p++ = s[i];
  for (; pad > 0; --pad) *p++ = ' ';
  return p;
}

bool read_count(const char*& f, int& n) {
  n = 0;
  while (*f >= '0' && *f <= '9') {
    n = n * 10 + (*f++ - '0');
    if (n > max_field) return false;
  }
  return true;
}

// The whole text into `text` (`room` characters); its end, or null as soon
// as a conversion is one left to vsnprintf or the text outgrows the room.
char* format_fast(char* text, const char* f, va_list args) {
  char* p = text;
  // A conversion writes at most max_field characters or its digits (a
  // string checks its own length), so one is begun only with that much left.
  char* const limit = text + room;
  char* const last_start = limit - max_field - 24;
  while (*f != '\0') {
    if (*f != '%') {
      if (p == limit) return nullptr;
      *p++ = *f++;
      continue;
    }
    ++f;
    if (*f == '%') {
      if (p == limit) return nullptr;
      *p++ = *f++;
      continue;
    }
    if (p > last_start) return nullptr;
    Spec spec;
    for (;; ++f) {
      if (*f == '-') spec.left = true;
      else if (*f == '0') spec.zeros = true;
      else break;
    }
    if (!read_count(f, spec.width)) return nullptr;
    if (*f == '.') {
      ++f;
      if (!read_count(f, spec.precision)) return nullptr;
    }
    if (spec.left) spec.zeros = false;  // '-' overrides '0'
    switch (*f++) {
      case 'd':
      case 'i':
        if (spec.precision >= 0) return nullptr;
        p = put_int(p, spec, va_arg(args, int));
        break;
      case 's': {
        if (spec.precision >= 0 || spec.zeros) return nullptr;
        const char* s = va_arg(args, const char*);
        if (s == nullptr) return nullptr;
        p = put_string(p, limit, spec, s);
        break;
      }
      case 'f':
        p = put_fixed(p, spec, va_arg(args, double));
        break;
      default:
        return nullptr;
    }
    if (p == nullptr) return nullptr;
  }
  return p;
}

}  // namespace

int vformat_text(char* out, std::size_t size, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  char text[room];
  int length;
  if (const char* end = format_fast(text, format, args)) {
    length = static_cast<int>(end - text);
    if (size > 0) {
      const std::size_t kept = static_cast<std::size_t>(length) < size ? length : size - 1;
      for (std::size_t i = 0; i < kept; ++i) out[i] = text[i];
      out[kept] = '\0';
    }
  } else {
    length = std::vsnprintf(out, size, format, again);
  }
  va_end(again);
  return length;
}

int format_text(char* out, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = vformat_text(out, size, format, args);
  va_end(args);
  return length;
}
