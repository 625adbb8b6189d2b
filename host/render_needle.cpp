/*
 * Turns a value into a needle angle in degrees: needle_dial() makes a sorted table with continuous
 * angles, needle_angle() reads between its entries, and limit_turn() holds the move towards that
 * angle to so much per update. Without a table the value is itself the angle.
 */
#include "host/render_needle.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
constexpr double pi = 3.14159265358979323846;
}  // namespace

NeedleDial needle_dial(const NeedleElement& n) {
  NeedleDial dial;
  if (n.table == nullptr || n.table_count == 0) return dial;
  std::vector<uint32_t> order(n.table_count);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return n.table[a].value < n.table[b].value; });
  double previous_raw = 0;
  for (uint32_t i : order) {
    const NonlinearityEntry& t = n.table[i];
    double raw = std::atan2(double(t.point.y) - n.head.position.y,
                            double(t.point.x) - n.head.position.x) * 180.0 / pi;
    double deg = raw;
    if (!dial.degrees.empty()) {
      // Takes the short way round from the last entry, so angles run on past 180: raw 170 then
      // -170 gives a step of 20 and 190.
      double step = std::remainder(raw - previous_raw, 360.0);
      if (step <= -180.0) step += 360.0;
      deg = dial.degrees.back() + step;
    }
    previous_raw = raw;
    dial.values.push_back(t.value);
    dial.degrees.push_back(deg);
  }
  return dial;
}

double needle_angle(const NeedleDial& dial, double value) {
  if (!dial.has_table()) return value;
  // A NaN would fail both end tests below and index past the table.
  if (std::isnan(value)) return value;
  const auto& vs = dial.values;
  if (value <= vs.front()) return dial.degrees.front();
  if (value >= vs.back()) return dial.degrees.back();
  size_t i = static_cast<size_t>(std::upper_bound(vs.begin(), vs.end(), value) - vs.begin());
  double v0 = vs[i - 1], v1 = vs[i];
  double d0 = dial.degrees[i - 1], d1 = dial.degrees[i];
  return v1 == v0 ? d1 : d0 + (d1 - d0) * (value - v0) / (v1 - v0);
}

double limit_turn(double previous, double target, double max_deg, uint64_t updates, bool wraps) {
  if (max_deg <= 0.0) return target;
  double wanted = target - previous;
  // The short way across 360: from 350 to 10 is +20, so 3 degrees over 2 updates ends at 356.
  if (wraps) wanted = std::remainder(wanted, 360.0);
  double allowed = max_deg * static_cast<double>(std::min<uint64_t>(updates, 1u << 20));
  if (std::fabs(wanted) <= allowed) return target;
  return previous + std::copysign(allowed, wanted);
}
