#include "host/element_kinds.h"

#include <iterator>

namespace {

template <typename Kind, HostVariable Kind::*member>
HostVariable* slot(Element& e) {
  return &(reinterpret_cast<Kind&>(e).*member);
}
template <int i>
HostVariable* string_slot(Element& e) {
  return &reinterpret_cast<StringElement&>(e).vars[i];
}
template <typename Kind, ElementCallback Kind::*member>
ElementCallback callback(const Element& e) {
  return reinterpret_cast<const Kind&>(e).*member;
}

using N = NeedleElement;
using T = StringElement;
using S = SliderElement;
using I = IconElement;
using M = MovingImageElement;
using P = SpriteElement;

// Indexed by ElementKind.
constexpr ElementKindInfo kinds[] = {
    {"static_image", "a static image", 0, {}, 0, {}, ""},
    {"needle", "a needle", 1, {slot<N, &N::var>}, 1,
     {{"value", "", callback<N, &N::callback>, slot<N, &N::var>}},
     "no axis for a needle"},
    {"string", "a string", 3, {string_slot<0>, string_slot<1>, string_slot<2>}, 1,
     {{"value", nullptr, callback<T, &T::callback>, nullptr}},
     ""},
    {"slider", "a slider", 2, {slot<S, &S::x_var>, slot<S, &S::y_var>}, 2,
     {{"x", "x", callback<S, &S::x_callback>, slot<S, &S::x_var>},
      {"y", "y", callback<S, &S::y_callback>, slot<S, &S::y_var>}},
     "an axis x or y"},
    {"icon", "an icon", 1, {slot<I, &I::var>}, 1,
     {{"value", nullptr, callback<I, &I::callback>, slot<I, &I::var>}},
     ""},
    {"moving_image", "a moving image", 2, {slot<M, &M::x_var>, slot<M, &M::y_var>}, 2,
     {{"x", "x", callback<M, &M::x_callback>, slot<M, &M::x_var>},
      {"y", "y", callback<M, &M::y_callback>, slot<M, &M::y_var>}},
     "an axis x or y"},
    {"sprite", "a sprite", 3, {slot<P, &P::x_var>, slot<P, &P::y_var>, slot<P, &P::rot_var>}, 3,
     {{"x", "x", callback<P, &P::x_callback>, slot<P, &P::x_var>},
      {"y", "y", callback<P, &P::y_callback>, slot<P, &P::y_var>},
      {"rot", "rot", callback<P, &P::rot_callback>, slot<P, &P::rot_var>}},
     "an axis x, y or rot"},
};
static_assert(std::size(kinds) == element_kind_count);

constexpr ElementKindInfo unknown = {"unknown", "an unknown element", 0, {}, 0, {}, ""};

}  // namespace

const ElementKindInfo& element_kind(ElementKind kind) {
  return known_kind(kind) ? kinds[kind] : unknown;
}

int axis_index(ElementKind kind, std::string_view word) {
  const ElementKindInfo& k = element_kind(kind);
  for (int i = 0; i < k.axis_count; ++i)
    if (k.axes[i].word != nullptr && word == k.axes[i].word) return i;
  return -1;
}
