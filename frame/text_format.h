// The readouts' formatter: printf's own answers for the conversions the
// gauges write, produced digit by digit with no locale, no stream and no
// allocation.
//
//   %d %i   a 32-bit int, flags '-' and '0', a width
//   %s      a string, flag '-', a width
//   %f      a double, flags '-' and '0', a width, 0 to 3 decimals (default
//           precision is 6, which goes the long way), rounded from the
//           double's exact value with ties to even, as printf rounds
//   %%      a percent sign
//
// Anything else (another conversion, flag or length, a '*', a double that is
// NaN, infinite or 2^53 and beyond, a null string) is handed to vsnprintf
// whole, so every format gives printf's text; the fast path only has to agree
// with it, and the unit tests hold it to that.
#pragma once

#include <cstdarg>
#include <cstddef>

// As vsnprintf: writes at most `size - 1` characters and a terminating zero
// into `out` (nothing when size is 0) and answers the length the whole text
// would have.
int vformat_text(char* out, std::size_t size, const char* format, va_list args);

#if defined(__GNUC__)
__attribute__((format(printf, 3, 4)))
#endif
int format_text(char* out, std::size_t size, const char* format, ...);
