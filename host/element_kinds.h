// The seven element kinds as the host reads them, one row a kind: its name,
// the host-variable slots it names, the values (axes) the host asks it for at
// each frame and its own fields as `tree` lists them. The frame, the scenario
// language, the trace and `tree` read a kind only through this table; the renderer's drawing functions are
// indexed by the same kinds (host/render_kinds.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/records.h"

// One value the host asks an element for: the callback's answer, or where the
// element names no callback the slot's value (an axis without a slot then
// keeps its last answer).
struct ElementAxis {
  const char* name;  // in the trace: "value", "x", "y", "rot"
  // In `expect value`: "" when the kind's one axis is written without a
  // name, null when the command does not read the kind.
  const char* word;
  ElementCallback (*callback)(const Element& e);
  HostVariable* (*slot)(Element& e);  // null: the axis has no slot
};

struct ElementKindInfo {
  const char* name;     // "moving_image": the trace and `tree`
  const char* article;  // "a moving image": the scenario runner's messages
  // The slots refreshed before the element is asked, in order.
  int slot_count;
  HostVariable* (*slots[3])(Element& e);
  // The values asked, in order; ElementView::values holds them at the same
  // index.
  int axis_count;
  ElementAxis axes[3];
  // What `expect value` takes after the element, for its messages.
  const char* axes_wanted;
  // The kind's own fields as `panelhost tree` lists them ("var=0x3c ...").
  std::string (*fields)(Element& e);
};

inline constexpr size_t element_kind_count = sprite + 1;

// The row of a kind; a kind beyond the seven has a row named "unknown" that
// names no slot and asks nothing.
const ElementKindInfo& element_kind(ElementKind kind);
inline bool known_kind(ElementKind kind) { return kind < element_kind_count; }

// An element's failure list as `tree` and the catalogue pages show it:
// "(key,action)" pairs joined by `separator`, "none" without a list, "empty"
// for a list that ends at once.
std::string failures_text(const FailureRecord* f, const char* separator);

// The index of a value named `word` in `expect value` (see ElementAxis::word),
// or -1 when the kind has no such axis.
int axis_index(ElementKind kind, std::string_view word);
