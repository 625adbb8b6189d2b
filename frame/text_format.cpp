#include "frame/text_format.h"

#include <bit>

namespace text_format {
namespace {

// The text is put together here and copied out once. The literal runs come
// to at most 254 characters and a number to at most max_width (its digits are
// fewer), so only a long string can outgrow it; that one goes to snprintf.
constexpr int room = 1024;
constexpr int reserve = 255 + (max_pieces + 1) * max_width;
constexpr uint32_t powers_of_ten[max_decimals + 1] = {1, 10, 100, 1000};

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
// max_width characters or the number. Integers beyond 32 bits are split at
// 10^9 so that the digits come from 32-bit divisions: a 64-bit one is a
// library call on a 32-bit machine.
char* put_number(char* p, const Piece& piece, bool negative, uint64_t whole, uint32_t fraction,
                 int decimals) {
  constexpr uint32_t billion = 1000000000;
  const bool wide = whole > UINT32_MAX;
  const auto high = static_cast<uint32_t>(wide ? whole / billion : 0);
  const auto low = static_cast<uint32_t>(wide ? whole % billion : whole);
  const int digits = wide ? digit_count(high) + 9 : digit_count(low);
  int pad = piece.width() - digits - (decimals > 0 ? decimals + 1 : 0) - (negative ? 1 : 0);
  if (!piece.left() && !piece.zeros())
    for (; pad > 0; --pad) *p++ = ' ';
  if (negative) *p++ = '-';
  if (!piece.left())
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
char* put_fixed(char* p, const Piece& piece, double v) {
  const int decimals = piece.precision();
  uint64_t scaled = 0;
  bool negative = false;
  if (!scaled_magnitude(v, decimals, scaled, negative)) return nullptr;
  const uint32_t unit = powers_of_ten[decimals];
  if (scaled <= UINT32_MAX) {
    const auto small = static_cast<uint32_t>(scaled);
    return put_number(p, piece, negative, small / unit, small % unit, decimals);
  }
  return put_number(p, piece, negative, scaled / unit, static_cast<uint32_t>(scaled % unit),
                    decimals);
}

char* put_int(char* p, const Piece& piece, int32_t n) {
  const bool negative = n < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  return put_number(p, piece, negative, magnitude, 0, 0);
}

// Null when the string does not fit in what is left.
char* put_string(char* p, const char* limit, const Piece& piece, const char* s) {
  int count = 0;
  while (s[count] != '\0') ++count;
  int pad = piece.width() - count;
  if (count > limit - p - reserve) return nullptr;  // and what may follow
  if (!piece.left())
    for (; pad > 0; --pad) *p++ = ' ';
  for (int i = 0; i < count; ++i) *p++ = s[i];
  for (; pad > 0; --pad) *p++ = ' ';
  return p;
}

}  // namespace

int put_pieces(char* out, std::size_t size, const char* text, const Piece* pieces, int count,
               const Arg* args) {
  char buffer[room];
  char* p = buffer;
  for (int i = 0; i < count; ++i) {
    const Piece piece = pieces[i];
    switch (piece.kind()) {
      case literal:
        for (int k = 0; k < piece.length(); ++k) *p++ = text[piece.begin() + k];
        break;
      case integer:
        p = put_int(p, piece, args->i);
        ++args;
        break;
      case string:
        if (args->s == nullptr) return -1;
        p = put_string(p, buffer + room, piece, args->s);
        ++args;
        break;
      case fixed:
        p = put_fixed(p, piece, args->d);
        ++args;
        break;
    }
    if (p == nullptr) return -1;
  }
  const auto length = static_cast<std::size_t>(p - buffer);
  if (size > 0) {
    const std::size_t kept = length < size ? length : size - 1;
    for (std::size_t k = 0; k < kept; ++k) out[k] = buffer[k];
    out[kept] = '\0';
  }
  return static_cast<int>(length);
}

}  // namespace text_format
