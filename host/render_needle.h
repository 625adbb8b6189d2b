// A needle's geometry: its table read as angles, the angle a value shows and
// the largest turn per update. Angles are degrees, growing clockwise on the
// screen.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/records.h"

// A needle's nonlinearity table read as angles: for each point, in ascending
// order of value, the angle of the dial point as seen from the needle's
// position, unwrapped so that neighbouring points differ by at most half a
// turn (exactly half a turn counts as clockwise).
struct NeedleDial {
  std::vector<double> values;
  std::vector<double> degrees;
  bool has_table() const { return !values.empty(); }
};
NeedleDial needle_dial(const NeedleElement& n);

// The angle a needle shows for a value: interpolated between the two table
// points around it, held at the end points beyond either end; without a
// table, the value itself. NaN stays NaN.
double needle_angle(const NeedleDial& dial, double value);

// The angle drawn after one or more updates: at most `max_deg` times `updates`
// away from `previous`, towards `target`; `max_deg` 0 means no limit. A
// needle without a table (`wraps`) takes the shorter way round.
double limit_turn(double previous, double target, double max_deg, uint64_t updates, bool wraps);
