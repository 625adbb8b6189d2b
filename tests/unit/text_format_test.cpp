// The readouts' formatter against the C library's snprintf: the same text,
// the same truncation and the same answer, for the formats the gauges write
// and for those it hands over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "frame/text_format.h"

namespace {

// Every room from none to plenty: the truncated text, its terminator and the
// bytes past it must all be snprintf's.
template <typename... Args>
void expect_printf_text(const char* format, Args... args) {
  for (std::size_t size : {0, 1, 2, 3, 4, 5, 6, 7, 64}) {
    char ours[80], theirs[80];
    std::memset(ours, 0x5A, sizeof ours);
    std::memset(theirs, 0x5A, sizeof theirs);
    const int our_length = format_text(ours, size, format, args...);
    const int their_length = std::snprintf(theirs, size, format, args...);
    ASSERT_EQ(our_length, their_length) << '"' << format << "\" size " << size;
    ASSERT_EQ(std::memcmp(ours, theirs, sizeof ours), 0)
        << '"' << format << "\" size " << size << ": \"" << std::string(ours, size ? size - 1 : 0)
        << "\" against \"" << std::string(theirs, size ? size - 1 : 0) << '"';
  }
}

TEST(TextFormat, IntegersAsPrintfWritesThem) {
  const char* formats[] = {"%d",   "%i",     "%03d",  "%04d", "%4d",  "%-4d", "%01d", "%3d",
                           "DH%3d", "D%3d", ".%1d",  "%05d", "%-05d", "%0d",  "%12d", "[%d|%2d]"};
  const int32_t values[] = {0,    1,     -1,     7,       -7,      9,         10,        42,
                            -99,  99,    100,    999,     -999,    1000,      2499,      -1000,
                            12345, -12345, 99999, 1000000, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  for (const char* format : formats)
    for (int32_t v : values) {
      SCOPED_TRACE(v);
      if (std::strchr(format, '|') != nullptr)
        expect_printf_text(format, v, v / -3);
      else
        expect_printf_text(format, v);
    }
}

// Halfway cases are exact binary values (x.125, x.5): printf rounds them to
// even; a value printed as x.xx5 is a little off the tie and rounds by which
// side it lies on. Signed zeros and values that round to zero keep their sign.
TEST(TextFormat, FixedDecimalsRoundAsPrintfRounds) {
  const char* formats[] = {"%.2f", "%.0f", "%.f",    "%.1f",   "%.3f", "%6.2f",
                           "%-7.2f", "%07.2f", "%-07.1f", "%2.3f", "%1.0f", "<%.2f>"};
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
  for (const char* format : formats)
    for (double v : values) {
      SCOPED_TRACE(testing::Message() << v);
      expect_printf_text(format, v);
    }
}

// Hundredths from -20.00 to 400.00 and eighths from -250 to 5000 (the ties),
// each with its neighbours one step either side and values just off the
// halfway points, at every precision: where a wrong rounding would show.
TEST(TextFormat, FixedDecimalsSweepMatchesPrintf) {
  const char* formats[] = {"%.0f", "%.1f", "%.2f", "%.3f"};
  char ours[64], theirs[64];
  int mismatches = 0;
  for (int k = -2000; k <= 40000 && mismatches < 10; ++k) {
    const double centre = k % 5 == 0 ? k / 100.0 : k / 8.0;
    for (double v : {centre, std::nextafter(centre, -1e300), std::nextafter(centre, 1e300),
                     centre + 0.005, centre - 0.0005})
      for (const char* format : formats) {
        const int a = format_text(ours, sizeof ours, format, v);
        const int b = std::snprintf(theirs, sizeof theirs, format, v);
        if (a != b || std::strcmp(ours, theirs) != 0) {
          ADD_FAILURE() << '"' << format << "\" of " << std::hexfloat << v << ": \"" << ours
                        << "\" against \"" << theirs << '"';
          ++mismatches;
        }
      }
  }
}

// Values across the whole double range, bit patterns from a fixed sequence.
TEST(TextFormat, FixedDecimalsOfScatteredDoublesMatchPrintf) {
  uint64_t x = 0x9E3779B97F4A7C15u;
  char ours[400], theirs[400];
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
    const char* format = (i % 3 == 0) ? "%.2f" : (i % 3 == 1) ? "%.3f" : "%.0f";
    const int a = format_text(ours, sizeof ours, format, v);
    const int b = std::snprintf(theirs, sizeof theirs, format, v);
    if (a != b || std::strcmp(ours, theirs) != 0) {
      ADD_FAILURE() << '"' << format << "\" of " << std::hexfloat << v << ": \"" << ours
                    << "\" against \"" << theirs << '"';
      ++mismatches;
    }
  }
}

// What the fast path leaves to the library still comes out as the library
// writes it: values printf spells out, conversions and flags it does not take.
TEST(TextFormat, EverythingElseAsPrintfWritesIt) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {inf, -inf, nan, -nan, 9007199254740992.0, -1e300, 1e22, 0.5})
    for (const char* format : {"%.2f", "%7.2f", "%07.1f", "%f", "%.4f", "%e", "%g"}) {
      SCOPED_TRACE(testing::Message() << v);
      expect_printf_text(format, v);
    }
  for (const char* s : {"", " ", "-", ".", "    ", "      ", "VOR", "LOC", "longer than room"})
    for (const char* format : {"%s", "%6s", "%-6s", "[%s]", "%.2s", "%%%s%%"}) {
      SCOPED_TRACE(s);
      expect_printf_text(format, s);
    }
  for (int v : {0, 5, -5, 255, -70000})
    for (const char* format : {"%+d", "% d", "%.3d", "%x", "%X", "%u", "%c", "%*d", "%-+5d"}) {
      SCOPED_TRACE(v);
      if (std::strchr(format, '*') != nullptr)
        expect_printf_text(format, 6, v);
      else if (std::strchr(format, 'c') != nullptr)
        expect_printf_text(format, 'A' + (v & 15));
      else
        expect_printf_text(format, v);
    }
  expect_printf_text("D---");
  expect_printf_text("100%%");
  expect_printf_text("%s %d %.2f", "NAV", 7, 108.25);
}

}  // namespace
