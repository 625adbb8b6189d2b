// Tooltips as the simulator shows them: the text of a gauge's tooltip
// rectangle in the Windows message-format syntax, with insert 1 set to the
// TooltipArgs variable's value times its scale.
//
//   "Present Heading: %1!03d!" with the variable at 90.0 and scale 1.0
//   shows "Present Heading: 090".
#pragma once

#include <optional>
#include <span>
#include <string>

#include "frame/records.h"

class VariableStore;

// Fills the inserts of a message-format text. %N (1 to 99) is insert N, and
// %N!SPEC! formats it with the printf conversion SPEC: flags, width and
// precision (each at most 3 digits), an ignored length modifier, and one of
// d i u x X o c (the value truncated toward zero; NaN as 0, beyond the 32-bit
// range the nearest end) or e E f g G (the value as it is), with only the
// flags printf defines for that conversion. %N without a SPEC shows the value
// as %g does. %% gives %, %n a line break, %! %. and %space the character
// itself, and %0 ends the text. An insert the caller has no value for, or a
// SPEC that is not one of those, is copied as written.
std::string format_message(const std::string& text, std::span<const double> inserts);

// The text a gauge's tooltip shows with the host's present variables, or none
// when its rectangle list has no tooltip record. Refreshes the TooltipArgs slot
// from the store, as the host does before it shows the tooltip.
std::optional<std::string> gauge_tooltip(GaugeHeader* g, const VariableStore& variables);
