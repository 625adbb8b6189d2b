// The readouts' formatter: printf's own text for the conversions the gauges
// write, produced digit by digit with no locale, no stream and no
// allocation. The format is a string literal read when the module is
// compiled, as std::format reads its own: a conversion it does not take, or
// an argument of the wrong type for its conversion, fails to compile.
//
//   %d %i   an int, flags '-' and '0', a width up to 32
//   %s      a string, flag '-', a width up to 32
//   %.Nf    a double, flags '-' and '0', a width up to 32, N from 0 to 3
//           (a precision is required), rounded from the double's exact
//           value with ties to even, as printf rounds
//   %%      a percent sign
//
// What printf spells out in full (a double that is NaN, infinite or 2^53 and
// beyond, a null or very long string) is left to snprintf with the same
// format and arguments, so every call gives printf's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace text_format {

// Reached only while a format is read at compile time: the call makes the
// format ill-formed, and the compiler's message names what was wrong.
void format_has_a_conversion_write_text_does_not_take();
void format_argument_does_not_match_its_conversion();
void format_argument_count_does_not_match();
void format_is_too_long();

enum PieceKind : uint32_t { literal, integer, string, fixed };

// One literal run or conversion, packed: kind (2 bits), '-' and '0' (a bit
// each), width (6 bits), precision (2 bits), then the literal run's first
// character and length in the format text (8 bits each).
struct Piece {
  uint32_t bits;
  constexpr PieceKind kind() const { return static_cast<PieceKind>(bits & 3u); }
  constexpr bool left() const { return (bits >> 2 & 1u) != 0; }
  constexpr bool zeros() const { return (bits >> 3 & 1u) != 0; }
  constexpr int width() const { return static_cast<int>(bits >> 4 & 63u); }
  constexpr int precision() const { return static_cast<int>(bits >> 10 & 3u); }
  constexpr int begin() const { return static_cast<int>(bits >> 12 & 255u); }
  constexpr int length() const { return static_cast<int>(bits >> 20 & 255u); }
};

constexpr int max_pieces = 6;
constexpr int max_width = 32;
constexpr int max_decimals = 3;

// An argument as the conversion reads it.
union Arg {
  int32_t i;
  double d;
  const char* s;
  constexpr Arg(int v) : i(v) {}
  constexpr Arg(double v) : d(v) {}
  constexpr Arg(const char* v) : s(v) {}
};

template <typename T>
constexpr PieceKind kind_of() {
  if constexpr (std::is_same_v<T, int>) return integer;
  else if constexpr (std::is_same_v<T, double>) return fixed;
  else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) return string;
  else return literal;  // no conversion takes it
}

// The format read into pieces. Made only at compile time, from a literal.
template <typename... Args>
struct Format {
  const char* text;
  Piece pieces[max_pieces];
  int count;

  template <std::size_t N>
  consteval Format(const char (&s)[N]) : text(s), pieces{}, count(0) {
    if (N > 255) format_is_too_long();
    constexpr PieceKind kinds[] = {kind_of<Args>()..., literal};
    std::size_t arg = 0;
    int i = 0;
    auto add = [&](uint32_t bits) {
      if (count == max_pieces) format_is_too_long();
      pieces[count++] = Piece{bits};
    };
    while (s[i] != '\0') {
      if (s[i] != '%' || s[i + 1] == '%') {
        // A literal run, up to the next conversion; "%%" is a run of its
        // second character.
        const int begin = s[i] == '%' ? i + 1 : i;
        i = begin + 1;
        while (s[i] != '\0' && s[i] != '%') ++i;
        add(literal | uint32_t(begin) << 12 | uint32_t(i - begin) << 20);
        continue;
      }
      ++i;
      bool left = false, zeros = false;
      for (;; ++i) {
        if (s[i] == '-') left = true;
        else if (s[i] == '0') zeros = true;
        else break;
      }
      int width = 0;
      while (s[i] >= '0' && s[i] <= '9') width = width * 10 + (s[i++] - '0');
      int precision = -1;
      if (s[i] == '.') {
        precision = 0;
        ++i;
        while (s[i] >= '0' && s[i] <= '9') precision = precision * 10 + (s[i++] - '0');
      }
      PieceKind kind = literal;
      switch (s[i++]) {
        case 'd':
        case 'i': kind = precision < 0 ? integer : literal; break;
        case 's': kind = precision < 0 && !zeros ? string : literal; break;
        case 'f': kind = precision >= 0 && precision <= max_decimals ? fixed : literal; break;
        default: break;
      }
      if (kind == literal || width > max_width) format_has_a_conversion_write_text_does_not_take();
      if (arg >= sizeof...(Args)) format_argument_count_does_not_match();
      if (kinds[arg++] != kind) format_argument_does_not_match_its_conversion();
      if (left) zeros = false;  // '-' overrides '0'
      add(kind | uint32_t(left) << 2 | uint32_t(zeros) << 3 | uint32_t(width) << 4 |
          uint32_t(precision < 0 ? 0 : precision) << 10);
    }
    if (arg != sizeof...(Args)) format_argument_count_does_not_match();
  }
};

// The text of the pieces into `out` as snprintf writes it (at most size - 1
// characters and a zero, nothing when size is 0); answers the whole text's
// length, or -1 where snprintf must write it.
int put_pieces(char* out, std::size_t size, const char* text, const Piece* pieces, int count,
               const Arg* args);

}  // namespace text_format

// As snprintf(out, size, format, args...), for the formats above.
template <typename... Args>
int format_text(char* out, std::size_t size, text_format::Format<std::type_identity_t<Args>...> format,
                Args... args) {
  const text_format::Arg values[sizeof...(Args) + 1] = {args..., 0};
  const int length =
      text_format::put_pieces(out, size, format.text, format.pieces, format.count, values);
  if constexpr (sizeof...(Args) == 0) {
    return length;  // literal text always fits: never -1
  } else {
    if (length >= 0) return length;
    return std::snprintf(out, size, format.text, args...);
  }
}
