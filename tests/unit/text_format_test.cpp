// The readouts' formatter against the C library's snprintf: the same text,
// the same truncation and the same answer, for every conversion it takes and
// for the values it leaves to snprintf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "frame/numeric.h"
#include "frame/text_format.h"

namespace {

// Every room from none to plenty: the truncated text, its terminator and the
// bytes past it must all be snprintf's. `ours` and `theirs` write with the
// same format and arguments.
template <typename Ours, typename Theirs>
void expect_same_text(const char* format, Ours ours, Theirs theirs) {
  for (std::size_t size : {0, 1, 2, 3, 4, 5, 6, 7, 64}) {
    char a[80], b[80];
    std::memset(a, 0x5A, sizeof a);
    std::memset(b, 0x5A, sizeof b);
    const int our_length = ours(a, size);
    const int their_length = theirs(b, size);
    ASSERT_EQ(our_length, their_length) << '"' << format << "\" size " << size;
    ASSERT_EQ(std::memcmp(a, b, sizeof a), 0)
        << '"' << format << "\" size " << size << ": \"" << std::string(a, size ? size - 1 : 0)
        << "\" against \"" << std::string(b, size ? size - 1 : 0) << '"';
  }
}

#define EXPECT_PRINTF_TEXT(format, ...)                                                        \
  expect_same_text(                                                                            \
      format, [&](char* out, std::size_t n) { return format_text(out, n, format __VA_OPT__(, ) __VA_ARGS__); }, \
      [&](char* out, std::size_t n) { return std::snprintf(out, n, format __VA_OPT__(, ) __VA_ARGS__); })

TEST(TextFormat, IntegersAsPrintfWritesThem) {
  const int32_t values[] = {0,    1,     -1,     7,       -7,      9,         10,        42,
                            -99,  99,    100,    999,     -999,    1000,      2499,      -1000,
                            12345, -12345, 99999, 1000000, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  for (int32_t v : values) {
    SCOPED_TRACE(v);
    EXPECT_PRINTF_TEXT("%d", v);
    EXPECT_PRINTF_TEXT("%i", v);
    EXPECT_PRINTF_TEXT("%03d", v);
    EXPECT_PRINTF_TEXT("%04d", v);
    EXPECT_PRINTF_TEXT("%4d", v);
    EXPECT_PRINTF_TEXT("%-4d", v);
    EXPECT_PRINTF_TEXT("%01d", v);
    EXPECT_PRINTF_TEXT("DH%3d", v);
    EXPECT_PRINTF_TEXT("D%3d", v);
    EXPECT_PRINTF_TEXT(".%1d", v);
    EXPECT_PRINTF_TEXT("%0d", v);
    EXPECT_PRINTF_TEXT("%12d", v);
    EXPECT_PRINTF_TEXT("%032d", v);
    EXPECT_PRINTF_TEXT("[%d|%2d]", v, v / -3);
  }
}

// Halfway cases are exact binary values (x.125, x.5): printf rounds them to
// even; a value printed as x.xx5 is a little off the tie and rounds by which
// side it lies on. Signed zeros and values that round to zero keep their sign.
TEST(TextFormat, FixedDecimalsRoundAsPrintfRounds) {
  const double values[] = {0.0,
                           -0.0,
                           0.005,
                           0.015,
                           0.025,
                           0.125,
                           0.375,
                           -0.125,
                           0.5,
                           1.5,
                           2.5,
                           -2.5,
                           0.0625,
                           0.0005,
                           0.0015,
                           -0.001,
                           -0.004999,
                           29.92,
                           29.925,
                           30.005,
                           1013.25,
                           108.005,
                           108.1,
                           117.95,
                           117.995,
                           99.995,
                           9.995,
                           999.9999,
                           4294967295.5,
                           4294967296.5,
                           123456789.125,
                           4503599627370495.5,
                           9007199254740991.0,
                           -9007199254740991.0,
                           1e15 + 0.5,
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           std::nextafter(0.125, 1.0),
                           std::nextafter(0.125, 0.0),
                           std::nextafter(2.5, 3.0),
                           std::nextafter(2.5, 2.0)};
  for (double v : values) {
    SCOPED_TRACE(testing::Message() << v);
    EXPECT_PRINTF_TEXT("%.2f", v);
    EXPECT_PRINTF_TEXT("%.0f", v);
    EXPECT_PRINTF_TEXT("%.f", v);
    EXPECT_PRINTF_TEXT("%.1f", v);
    EXPECT_PRINTF_TEXT("%.3f", v);
    EXPECT_PRINTF_TEXT("%6.2f", v);
    EXPECT_PRINTF_TEXT("%-7.2f", v);
    EXPECT_PRINTF_TEXT("%07.2f", v);
    EXPECT_PRINTF_TEXT("%-7.1f", v);
    EXPECT_PRINTF_TEXT("%2.3f", v);
    EXPECT_PRINTF_TEXT("%1.0f", v);
    EXPECT_PRINTF_TEXT("<%.2f>", v);
  }
}

// Hundredths from -20.00 to 400.00 and eighths from -250 to 5000 (the ties),
// each with its neighbours one step either side and values just off the
// halfway points, at every precision: where a wrong rounding would show.
TEST(TextFormat, FixedDecimalsSweepMatchesPrintf) {
  int mismatches = 0;
  auto check = [&](const char* format, double v, int ours, const char* a, int theirs,
                   const char* b) {
    if (ours == theirs && std::strcmp(a, b) == 0) return;
    ADD_FAILURE() << '"' << format << "\" of " << std::hexfloat << v << ": \"" << a
                  << "\" against \"" << b << '"';
    ++mismatches;
  };
  char a[64], b[64];
  for (int k = -2000; k <= 40000 && mismatches < 10; ++k) {
    const double centre = k % 5 == 0 ? k / 100.0 : k / 8.0;
    for (double v : {centre, std::nextafter(centre, -1e300), std::nextafter(centre, 1e300),
                     centre + 0.005, centre - 0.0005}) {
      check("%.0f", v, format_text(a, sizeof a, "%.0f", v), a, std::snprintf(b, sizeof b, "%.0f", v), b);
      check("%.1f", v, format_text(a, sizeof a, "%.1f", v), a, std::snprintf(b, sizeof b, "%.1f", v), b);
      check("%.2f", v, format_text(a, sizeof a, "%.2f", v), a, std::snprintf(b, sizeof b, "%.2f", v), b);
      check("%.3f", v, format_text(a, sizeof a, "%.3f", v), a, std::snprintf(b, sizeof b, "%.3f", v), b);
    }
  }
}

// Values across the whole double range, bit patterns from a fixed sequence;
// those from 2^53 on, the infinities and NaN are snprintf's own.
TEST(TextFormat, FixedDecimalsOfScatteredDoublesMatchPrintf) {
  uint64_t x = 0x9E3779B97F4A7C15u;
  char a[400], b[400];
  int mismatches = 0;
  for (int i = 0; i < 20000 && mismatches < 10; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    // Half of them with an exponent near 1.0, where readouts live.
    uint64_t bits = x;
    if ((i & 1) != 0) bits = (bits & 0x800FFFFFFFFFFFFFu) | (uint64_t{1000 + (x >> 52) % 70} << 52);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    const int ours = i % 2 == 0 ? format_text(a, sizeof a, "%.2f", v) : format_text(a, sizeof a, "%.3f", v);
    const int theirs = i % 2 == 0 ? std::snprintf(b, sizeof b, "%.2f", v) : std::snprintf(b, sizeof b, "%.3f", v);
    if (ours != theirs || std::strcmp(a, b) != 0) {
      ADD_FAILURE() << std::hexfloat << v << ": \"" << a << "\" against \"" << b << '"';
      ++mismatches;
    }
  }
}

// Strings, literal text and what is left to snprintf: values printf spells
// out in full, a null string, a string longer than the formatter's room.
TEST(TextFormat, StringsLiteralsAndWhatSnprintfWrites) {
  const std::string long_text(3000, 'x');
  for (const char* s : {"", " ", "-", ".", "    ", "      ", "VOR1", "LOC2", "longer than room",
                        long_text.c_str()}) {
    SCOPED_TRACE(std::strlen(s));
    EXPECT_PRINTF_TEXT("%s", s);
    EXPECT_PRINTF_TEXT("%6s", s);
    EXPECT_PRINTF_TEXT("%-6s", s);
    EXPECT_PRINTF_TEXT("[%s]", s);
    EXPECT_PRINTF_TEXT("%%%s%%", s);
  }
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {inf, -inf, nan, -nan, 9007199254740992.0, -1e300, 1e22}) {
    SCOPED_TRACE(testing::Message() << v);
    EXPECT_PRINTF_TEXT("%.2f", v);
    EXPECT_PRINTF_TEXT("%7.2f", v);
    EXPECT_PRINTF_TEXT("%07.1f", v);
    EXPECT_PRINTF_TEXT("%s %d %.2f", "NAV", 7, v);
  }
  EXPECT_PRINTF_TEXT("%s %d %.2f", "NAV", 7, 108.25);
  EXPECT_PRINTF_TEXT("D---");
  EXPECT_PRINTF_TEXT("100%%");
  EXPECT_PRINTF_TEXT("%%");
}

// A readout holds its character count and its zero, whatever the value; with
// no buffer nothing is written.
TEST(TextFormat, WriteTextKeepsWithinTheElementsCharacters) {
  char text[8];
  StringElement s{};
  s.char_count = 3;
  s.text = text;
  std::memset(text, 0x5A, sizeof text);
  write_text(&s.head, "%.2f", 1013.25);
  EXPECT_STREQ(text, "101");
  EXPECT_EQ(text[4], 0x5A);
  write_text(&s.head, "D%3d", 7);
  EXPECT_STREQ(text, "D  ");
  s.text = nullptr;
  write_text(&s.head, "%s", "LOC1");
  EXPECT_STREQ(text, "D  ");
}

}  // namespace
