// The flight and standby instruments where a scenario cannot reach: vertical
// speeds that no value of host variable 0x41 gives exactly, and the dials that
// close the circle read through the renderer's own geometry.
#include "gauges/instruments/instruments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "frame/catalogue.h"
#include "frame/records.h"
#include "host/render_needle.h"
#include "tests/unit/support.h"

namespace {

constexpr double nan_v = std::numeric_limits<double>::quiet_NaN();
constexpr double inf_v = std::numeric_limits<double>::infinity();

// V is feet per minute; 0x41 times 0.76884375 never lands on 1999, 1999.5 or
// the inclusive edge 2000 exactly, so the lift is checked on V itself.
TEST(VsNeedle, FirstTestPhaseLiftsToJustAbove2000AndTheRestAsTheNeedleReads) {
  struct Row {
    double v_fpm, phase, shown;
  };
  const Row rows[] = {
      {1999.0, 1, 2001.0},
      {1999.5, 1, 2000.5},
      {2000.0, 1, 2001.0},  // at most 2000: lifted
      {2000.5, 1, 2000.5},  // above: as it is
      {2500.0, 1, 2500.0},
      {0.0, 1, 2001.0},
      {-7000.0, 1, 2001.0},
      {-2147483647.75, 1, 2000.25},  // the fraction survives down to -2^31
      {-2147483648.0, 1, 2001.0},
      {-2147483649.5, 1, 2001.0},  // below -2^31: the lift's top
      {-1e20, 1, 2001.0},
      {-inf_v, 1, 2001.0},
      {nan_v, 1, 0.0},
      {7000.0, 1, 6000.0},
      {3000.0, 2, 0.0},  // second phase: 0 whatever the climb
      {-inf_v, 2, 0.0},
      {nan_v, 2, 0.0},
      {1999.5, 0, 1999.5},  // no test: clamped only
      {-7000.0, 0, -6000.0},
      {7000.0, 0, 6000.0},
      {inf_v, 0, 6000.0},
      {-inf_v, 0, -6000.0},
      {nan_v, 0, nan_v},  // passed on outside the lift, as every clamped needle
  };
  for (const Row& r : rows) {
    const double shown = vs_needle_fpm(r.v_fpm, r.phase);
    if (std::isnan(r.shown))
      EXPECT_TRUE(std::isnan(shown)) << "V " << r.v_fpm << " phase " << r.phase << ": " << shown;
    else
      EXPECT_EQ(shown, r.shown) << "V " << r.v_fpm << " phase " << r.phase;
  }
}

// The altimeters' needle, the clock's hands: tables whose last point is their
// first again turn once round clockwise, from 12 o'clock (-90 degrees, 0
// pointing right) to 12 o'clock (270), never back between.
TEST(ClosedDials, TurnOnceClockwiseFromTheTopToTheTop) {
  struct Dial {
    const GaugeHeader* gauge;
    size_t element;
    double top;  // the value that closes the circle
  };
  const Dial dials[] = {
      {&gauge_alt, 5, 1000}, {&gauge_salt, 5, 1000}, {&gauge_clk, 1, 12},
      {&gauge_clk, 2, 60},   {&gauge_clk, 3, 60},
  };
  for (const Dial& d : dials) {
    std::vector<Element*> elements = gauge_elements(*d.gauge);
    ASSERT_LT(d.element, elements.size()) << d.gauge->name;
    ASSERT_EQ(elements[d.element]->kind, needle) << d.gauge->name;
    const NeedleDial dial = needle_dial(*reinterpret_cast<NeedleElement*>(elements[d.element]));
    const std::string where = std::string(d.gauge->name) + " #" + std::to_string(d.element);
    EXPECT_NEAR(needle_angle(dial, 0), -90, 1e-9) << where;
    EXPECT_NEAR(needle_angle(dial, d.top * 0.25), 0, 1e-9) << where;
    EXPECT_NEAR(needle_angle(dial, d.top * 0.5), 90, 1e-9) << where;
    EXPECT_NEAR(needle_angle(dial, d.top * 0.75), 180, 1e-9) << where;
    EXPECT_NEAR(needle_angle(dial, d.top * 0.999), 270 - 0.36, 1e-9) << where;
    EXPECT_NEAR(needle_angle(dial, d.top), 270, 1e-9) << where;
    double previous = needle_angle(dial, 0);
    for (int i = 1; i <= 100; ++i) {
      const double angle = needle_angle(dial, d.top * i / 100.0);
      EXPECT_GT(angle, previous) << where << " at " << d.top * i / 100.0;
      previous = angle;
    }
  }
}

}  // namespace
