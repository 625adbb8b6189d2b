// The host's message-format tooltips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "frame/element_model.h"
#include "host/tooltip.h"
#include "host/variables.h"

namespace {

// One row of the table below: a format text, the values its inserts %1, %2 and so on take in
// order, and the expected text. A null `shown` marks a row whose result is checked apart from the
// loop.
struct FormatCase {
  const char* text;
  std::vector<double> inserts;
  const char* shown;
};

TEST(FormatMessage, FillsInsertsAsTheSimulatorShowsThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A %d insert drops the fraction towards zero and counts the sign in its width, so -5.7 under
  // 03d gives -05. NaN prints as 0 and values past the 32-bit range stop at its ends, 1e12 giving
  // 2147483647. A refused insert stays in the output as typed; one lacking its closing mark is
  // read as a bare %1 followed by plain text.
  const FormatCase cases[] = {
      {"Present Heading: %1!03d!", {90.0}, "Present Heading: 090"},
      {"Present Heading: %1!03d!", {0.0}, "Present Heading: 000"},
      {"Present Heading: %1!03d!", {359.9}, "Present Heading: 359"},  // truncated
      {"Present Heading: %1!03d!", {-5.7}, "Present Heading: -05"},
      {"Present Heading: %1!03d!", {1234.0}, "Present Heading: 1234"},
      {"Present Heading: %1!03d!", {nan}, "Present Heading: 000"},
      {"%1!d!", {1e12}, "2147483647"},
      {"%1!d!", {-1e12}, "-2147483648"},
      {"%1!u!", {-1.0}, "4294967295"},
      {"%1!X!", {255.0}, "FF"},
      {"%1!5.1f! kt", {120.25}, "120.2 kt"},
      {"%1", {2.5}, "2.5"},
      {"100%% %1!d!%n%!%.% x", {7.0}, "100% 7\n!. x"},
      {"before%0after", {}, "before"},
      {"%2!d! and %1!d!", {3.0}, "%2!d! and 3"},        // no value for insert 2
      {"%1!q! %1!9999d! %1!d", {3.0}, "%1!q! %1!9999d! 3!d"},  // refused specs kept
      {"%1!%n!", {3.0}, "%1!%n!"},                      // no printf writes through %n
      {"%1!#d! %1!0c! %1!.2c! %1!-3c!|", {65.0}, "%1!#d! %1!0c! %1!.2c! A  |"},
      {"%1!999.999f!", {1e300}, nullptr},  // long, and whole: checked by length below
      {"50%", {}, "50%"},
      {"%x", {}, "%x"},
  };
  for (const FormatCase& c : cases) {
    if (c.shown != nullptr) {
      EXPECT_EQ(format_message(c.text, c.inserts), c.shown) << c.text;
    }
  }
  // 1e300 has 301 digits before the point, then the point and 999 decimals: 1301 characters, none
  // of which may be cut off.
  EXPECT_EQ(format_message("%1!999.999f!", std::vector<double>{1e300}).size(), 301u + 1 + 999);
}

// Texts made of the format's own characters, as a module might hand over by
// mistake: every one is formatted without fault and the inserts stay bounded.
TEST(FormatMessage, AnyTextIsFormattedWithinBounds) {
  // Repeating % and ! makes inserts likelier in the random texts.
  const char alphabet[] = "%%%!!!0123456789.-+ #dxfcsnl";
  // A fixed seed gives the same texts on each run, so a failure can be repeated; the unsigned
  // arithmetic wraps by design.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  const std::vector<double> inserts = {1e300, -0.0, std::nan(""), -1e300, 42.5};
  for (int round = 0; round < 20000; ++round) {
    // Lengths run from 0 to 23. For the empty text the bound below is 0, so its output must be
    // empty too.
    std::string text(next() % 24, ' ');
    for (char& ch : text) ch = alphabet[next() % (sizeof alphabet - 1)];
    const std::string out = format_message(text, inserts);
    EXPECT_LE(out.size(), text.size() * 1400) << text;
  }
}

// Each pair is a variable and the factor applied before formatting: 45 with 2.0 is shown as 090.
constinit TooltipArgs heading_args = {var(0x53), 1.0};
constinit TooltipArgs doubled_args = {var(0x53), 2.0};
constinit MouseRect with_tooltip[] = {rect_parent(), rect_tooltip("Hdg %1!03d!", &heading_args),
                                      rect_end_parent(), rect_end()};
constinit MouseRect with_scale[] = {rect_parent(), rect_tooltip("Hdg %1!03d!", &doubled_args),
                                    rect_end_parent(), rect_end()};
constinit MouseRect without_tooltip[] = {rect_parent(), rect_end_parent(), rect_end()};

TEST(GaugeTooltip, ReadsTheVariableTimesTheScale) {
  GaugeHeader g{};
  VariableStore vars;
  vars.set(0x53, 45.0);
  g.mouse_rects = with_tooltip;
  EXPECT_EQ(gauge_tooltip(&g, vars), "Hdg 045");
  g.mouse_rects = with_scale;
  EXPECT_EQ(gauge_tooltip(&g, vars), "Hdg 090");
  vars.set(0x53, 181.0);
  g.mouse_rects = with_tooltip;
  EXPECT_EQ(gauge_tooltip(&g, vars), "Hdg 181");  // refreshed at every call
  // A gauge with no tooltip rectangle gives no value at all, which differs from an empty text; a
  // null rectangle list is treated alike.
  g.mouse_rects = without_tooltip;
  EXPECT_EQ(gauge_tooltip(&g, vars), std::nullopt);
  g.mouse_rects = nullptr;
  EXPECT_EQ(gauge_tooltip(&g, vars), std::nullopt);
}

}  // namespace
