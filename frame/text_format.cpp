#include "frame/text_format.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace {

// The text as it is written: characters past the room are counted, not stored.
struct Sink {
  char* out;
  std::size_t size;
  std::size_t length = 0;
  void put(char c) {
    if (length + 1 < size) out[length] = c;
    ++length;
  }
  void put(char c, int count) {
    for (int i = 0; i < count; ++i) put(c);
  }
  void put(const char* s, int count) {
    for (int i = 0; i < count; ++i) put(s[i]);
  }
};

struct Spec {
  bool left = false;   // '-'
  bool zeros = false;  // '0'
  int width = 0;
  int precision = -1;  // none given
};

// A number's text: sign, then digits, padded as printf pads it.
void put_number(Sink& sink, const Spec& spec, bool negative, const char* digits, int count) {
  const int pad = spec.width - count - (negative ? 1 : 0);
  if (!spec.left && !spec.zeros) sink.put(' ', pad);
  if (negative) sink.put('-');
  if (!spec.left && spec.zeros) sink.put('0', pad);
  sink.put(digits, count);
  if (spec.left) sink.put(' ', pad);
}

// The decimal digits of n, written backwards from `end`; answers the first.
char* digits_before(char* end, uint64_t n) {
  // 32-bit division where the value allows: a 64-bit one is a library call
  // on a 32-bit machine.
  while (n > UINT32_MAX) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  auto small = static_cast<uint32_t>(n);
  do {
    *--end = static_cast<char>('0' + small % 10);
    small /= 10;
  } while (small != 0);
  return end;
}

constexpr int max_decimals = 3;
constexpr uint32_t powers_of_ten[max_decimals + 1] = {1, 10, 100, 1000};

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

// "%.Nf" of v, N from 0 to max_decimals. False where printf must write it.
bool put_fixed(Sink& sink, const Spec& spec, double v) {
  const int decimals = spec.precision < 0 ? 6 : spec.precision;
  if (decimals > max_decimals) return false;
  uint64_t scaled = 0;
  bool negative = false;
  if (!scaled_magnitude(v, decimals, scaled, negative)) return false;
  char text[32];
  char* const end = text + sizeof text;
  char* first = digits_before(end, scaled);
  while (end - first < decimals + 1) *--first = '0';  // 0.05, not .5
  if (decimals > 0) {
    // The integer digits move one place left to make room for the point.
    char* point = end - decimals;
    for (char* p = first; p < point; ++p) p[-1] = p[0];
    --first;
    point[-1] = '.';
  }
  put_number(sink, spec, negative, first, static_cast<int>(end - first));
  return true;
}

void put_int(Sink& sink, const Spec& spec, int32_t n) {
  const bool negative = n < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  char text[16];
  char* const end = text + sizeof text;
  char* first = digits_before(end, magnitude);
  put_number(sink, spec, negative, first, static_cast<int>(end - first));
}

void put_string(Sink& sink, const Spec& spec, const char* s) {
  int count = 0;
  while (s[count] != '\0') ++count;
  const int pad = spec.width - count;
  if (!spec.left) sink.put(' ', pad);
  sink.put(s, count);
  if (spec.left) sink.put(' ', pad);
}

// Widths and precisions beyond this go to vsnprintf, which knows its limits.
constexpr int max_field = 4096;

bool read_count(const char*& f, int& n) {
  n = 0;
  while (*f >= '0' && *f <= '9') {
    n = n * 10 + (*f++ - '0');
    if (n > max_field) return false;
  }
  return true;
}

// The whole format through the fast path; false as soon as a conversion is
// one it leaves to vsnprintf.
bool format_fast(Sink& sink, const char* f, va_list args) {
  while (*f != '\0') {
    if (*f != '%') {
      sink.put(*f++);
      continue;
    }
    ++f;
    if (*f == '%') {
      sink.put(*f++);
      continue;
    }
    Spec spec;
    for (;; ++f) {
      if (*f == '-') spec.left = true;
      else if (*f == '0') spec.zeros = true;
      else break;
    }
    if (!read_count(f, spec.width)) return false;
    if (*f == '.') {
      ++f;
      if (!read_count(f, spec.precision)) return false;
    }
    if (spec.left) spec.zeros = false;  // '-' overrides '0'
    switch (*f++) {
      case 'd':
      case 'i':
        if (spec.precision >= 0) return false;
        put_int(sink, spec, va_arg(args, int));
        break;
      case 's': {
        if (spec.precision >= 0 || spec.zeros) return false;
        const char* s = va_arg(args, const char*);
        if (s == nullptr) return false;
        put_string(sink, spec, s);
        break;
      }
      case 'f':
        if (!put_fixed(sink, spec, va_arg(args, double))) return false;
        break;
      default:
        return false;
    }
  }
  return true;
}

}  // namespace

int vformat_text(char* out, std::size_t size, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  Sink sink{out, size};
  int length;
  if (format_fast(sink, format, args)) {
    if (size > 0) out[sink.length < size ? sink.length : size - 1] = '\0';
    length = static_cast<int>(sink.length);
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
