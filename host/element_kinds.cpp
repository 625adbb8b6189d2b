/*
 * Describes each element kind by one table row, so that other code can handle elements without
 * knowing their structures. The small templates turn a structure's members into plain functions
 * that fit the table, and the *_fields functions print what is particular to a kind. element_kind
 * picks the row, falling back to one that asks nothing, and axis_index searches that row's axes.
 * The accessors cast the element without a check, so a row's functions may be called only with an
 * element of that row's kind.
 */
#include "host/element_kinds.h"

#include <cinttypes>
#include <cstdio>
#include <iterator>

#include "host/variables.h"

namespace {

template <typename Kind, HostVariable Kind::*member>
HostVariable* slot(Element& e) {
  // The pointer leads into the element itself, so a value stored through it changes what the
  // element holds.
  return &(reinterpret_cast<Kind&>(e).*member);
}
template <int i>
HostVariable* string_slot(Element& e) {
  return &reinterpret_cast<StringElement&>(e).vars[i];
}
template <typename Kind, ElementCallback Kind::*member>
ElementCallback callback(const Element& e) {
  // Null when the element names no callback; the caller then falls back to the axis's slot.
  return reinterpret_cast<const Kind&>(e).*member;
}

// The kind's own fields as `panelhost tree` lists them.
// A slot's token, with its name where the host's table has it: "0x18(left_nav_mhz_bcd)";
// "-" for none.
std::string tok(const HostVariable& v) {
  if (v.token == 0) return "-";
  // Large enough for the longest token: "0x", eight hex digits and the terminator make 11
  // characters.
  char b[16];
  std::snprintf(b, sizeof b, "0x%" PRIx32, v.token);
  const TokenInfo* t = find_token(v.token);
  return t ? std::string(b) + "(" + t->name + ")" : std::string(b);
}

std::string needle_fields(Element& e) {
  char b[512];
  auto& n = reinterpret_cast<NeedleElement&>(e);
  std::string s = "var=" + tok(n.var) + " table=" + std::to_string(n.table_count) +
                  " max_turn=" + std::to_string(n.max_turn_deg) +
                  " callback=" + (n.callback ? "yes" : "no");
  // The points are listed only if the table pointer is set; with a null table the line still shows
  // the count. A point reads like " [10->(3,4)]".
  for (uint32_t i = 0; i < n.table_count && n.table; ++i) {
    std::snprintf(b, sizeof b, " [%g->(%d,%d)]", n.table[i].value, n.table[i].point.x,
                  n.table[i].point.y);
    s += b;
  }
  return s;
}

std::string string_fields(Element& e) {
  char b[512];
  auto& s = reinterpret_cast<StringElement&>(e);
  // snprintf cuts the line at 511 characters instead of overrunning b. The strings from tok() are
  // temporaries that live until the call ends, so their c_str() pointers hold. "%.32s" reads at
  // most 32 characters of the font name.
  std::snprintf(b, sizeof b,
                "vars=%s,%s,%s box=%dx%d colours=0x%06" PRIx32 "/0x%06" PRIx32
                "/0x%06" PRIx32 " font=\"%.32s\" weight=%" PRIu32 " charset=%" PRIu32
                " format=0x%" PRIx32 " chars=%" PRIu32 " callback=%s",
                tok(s.vars[0]).c_str(), tok(s.vars[1]).c_str(), tok(s.vars[2]).c_str(),
                s.box_w, s.box_h, s.text_colour, s.background_colour, s.highlight_colour,
                s.font_face, s.font_weight, s.charset, s.format_flags, s.char_count,
                s.callback ? "yes" : "no");
  return b;
}

std::string slider_fields(Element& e) {
  char b[512];
  auto& s = reinterpret_cast<SliderElement&>(e);
  // The last field has one place for each axis: "x-" means a callback for x and none for y.
  std::snprintf(b, sizeof b, "x=%s*%g y=%s*%g callbacks=%s%s", tok(s.x_var).c_str(),
                s.x_scale, tok(s.y_var).c_str(), s.y_scale, s.x_callback ? "x" : "-",
                s.y_callback ? "y" : "-");
  return b;
}

std::string icon_fields(Element& e) {
  char b[512];
  auto& i = reinterpret_cast<IconElement&>(e);
  std::snprintf(b, sizeof b, "var=%s switch=%" PRIu32 " frames=%" PRIu32 " callback=%s",
                tok(i.var).c_str(), i.switch_type, i.frame_count, i.callback ? "yes" : "no");
  return b;
}

std::string moving_image_fields(Element& e) {
  char b[512];
  auto& m = reinterpret_cast<MovingImageElement&>(e);
  // The brackets give each axis's minimum and maximum.
  std::snprintf(b, sizeof b, "x=%s[%g,%g] y=%s[%g,%g] callbacks=%s%s",
                tok(m.x_var).c_str(), m.x_min, m.x_max, tok(m.y_var).c_str(), m.y_min,
                m.y_max, m.x_callback ? "x" : "-", m.y_callback ? "y" : "-");
  return b;
}

std::string sprite_fields(Element& e) {
  char b[512];
  auto& s = reinterpret_cast<SpriteElement&>(e);
  // Each axis is shown as its token times its scale; "x-r" at the end means callbacks for x and
  // rotation but none for y.
  std::snprintf(b, sizeof b, "x=%s*%g y=%s*%g rot=%s*%g texture=%gx%g callbacks=%s%s%s",
                tok(s.x_var).c_str(), s.x_scale, tok(s.y_var).c_str(), s.y_scale,
                tok(s.rot_var).c_str(), s.rot_scale, s.texture_scale_x, s.texture_scale_y,
                s.x_callback ? "x" : "-", s.y_callback ? "y" : "-",
                s.rot_callback ? "r" : "-");
  return b;
}

// Gives kinds without fields of their own a function to call, so users of the table need no null
// test.
std::string no_fields(Element&) { return ""; }

using N = NeedleElement;
using T = StringElement;
using S = SliderElement;
using I = IconElement;
using M = MovingImageElement;
using P = SpriteElement;

// Indexed by ElementKind.
constexpr ElementKindInfo kinds[] = {
    {"static_image", "a static image", 0, {}, 0, {}, "", no_fields},
    {"needle", "a needle", 1, {slot<N, &N::var>}, 1,
     {{"value", "", callback<N, &N::callback>, slot<N, &N::var>}},
     "no axis for a needle", needle_fields},
    {"string", "a string", 3, {string_slot<0>, string_slot<1>, string_slot<2>}, 1,
     {{"value", nullptr, callback<T, &T::callback>, nullptr}},
     "", string_fields},
    {"slider", "a slider", 2, {slot<S, &S::x_var>, slot<S, &S::y_var>}, 2,
     {{"x", "x", callback<S, &S::x_callback>, slot<S, &S::x_var>},
      {"y", "y", callback<S, &S::y_callback>, slot<S, &S::y_var>}},
     "an axis x or y", slider_fields},
    {"icon", "an icon", 1, {slot<I, &I::var>}, 1,
     {{"value", nullptr, callback<I, &I::callback>, slot<I, &I::var>}},
     "", icon_fields},
    {"moving_image", "a moving image", 2, {slot<M, &M::x_var>, slot<M, &M::y_var>}, 2,
     {{"x", "x", callback<M, &M::x_callback>, slot<M, &M::x_var>},
      {"y", "y", callback<M, &M::y_callback>, slot<M, &M::y_var>}},
     "an axis x or y", moving_image_fields},
    {"sprite", "a sprite", 3, {slot<P, &P::x_var>, slot<P, &P::y_var>, slot<P, &P::rot_var>}, 3,
     {{"x", "x", callback<P, &P::x_callback>, slot<P, &P::x_var>},
      {"y", "y", callback<P, &P::y_callback>, slot<P, &P::y_var>},
      {"rot", "rot", callback<P, &P::rot_callback>, slot<P, &P::rot_var>}},
     "an axis x, y or rot", sprite_fields},
};
// The array takes its size from its rows, so a kind added to the enum without a row stops the
// build here. The order of the rows is not checked: it must follow the enum.
static_assert(std::size(kinds) == element_kind_count);

// With both counts at 0, loops over slots and axes do nothing for such an element.
constexpr ElementKindInfo unknown = {"unknown", "an unknown element", 0, {}, 0, {}, "", no_fields};

}  // namespace

const ElementKindInfo& element_kind(ElementKind kind) {
  // The range test must come before the index, since a kind read from an element may lie beyond
  // the table.
  return known_kind(kind) ? kinds[kind] : unknown;
}

int axis_index(ElementKind kind, std::string_view word) {
  const ElementKindInfo& k = element_kind(kind);
  // "rot" gives 2 for a sprite and -1 for a slider. An empty word gives 0 for a needle, whose axis
  // is written without a name. The null test comes first because a string_view cannot be compared
  // with a null pointer.
  for (int i = 0; i < k.axis_count; ++i)
    if (k.axes[i].word != nullptr && word == k.axes[i].word) return i;
  return -1;
}

std::string failures_text(const FailureRecord* f, const char* separator) {
  if (f == nullptr) return "none";
  std::string s;
  // A record with key 0 ends the list, so every list needs one. The separator goes before each
  // pair but the first: (5,2) and (7,0) with ", " give "(5,2), (7,0)".
  for (; f->key != 0; ++f)
    s += (s.empty() ? "" : separator) + std::string("(") + std::to_string(f->key) + "," +
         std::to_string(f->action) + ")";
  return s.empty() ? "empty" : s;
}
