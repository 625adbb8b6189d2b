// Constant makers that let a gauge file write its element records as rows of
// its element table, the failure lists that occur, and the element helpers
// shared by every gauge. docs/gauges.md shows a gauge file written with them.
//
// One idiom per concept:
// - Tree: rows are numbered in drawing order, the root 0 (in a chain, a row's
//   number is its depth). The gauge's links table `xx_next[n]` is the child
//   list of row n; `children_of(xx_next, n)` picks it, and rows from the end
//   of the table on have none. A chain lists one child per row; a row with
//   several children lists them all.
// - Host-variable slots: `HostSlots<tok_...>` lists a gauge's tokens in
//   registration order; a slot is read by its token name,
//   `xx_vars.value<tok_heading_deg>()`.
// - Callbacks and mouse functions that rows and rectangles name are declared
//   once, in the gauge family's header (gauges/<family>/<family>.h), and
//   defined in the gauge file after the rectangles.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "frame/cockpit_state.h"
#include "frame/key_events.h"
#include "frame/records.h"
#include "frame/tokens.h"

// Failure lists, each ended by a record whose key is 0.
inline constexpr FailureRecord fail_none[] = {{0, 0, 0}};
inline constexpr FailureRecord fail_20_3[] = {{20, 3, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_nd[] = {{20, 3, 0}, {21, 3, 0}, {13, 3, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_2_1[] = {{2, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_3_2_1[] = {{20, 3, 0}, {2, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_2_2_1[] = {{20, 2, 0}, {2, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_2_6_1[] = {{20, 2, 0}, {6, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_2_19_1[] = {{20, 2, 0}, {19, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_1[] = {{20, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_1_7_1[] = {{20, 1, 0}, {7, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_1_21_1_14_1[] = {{20, 1, 0}, {21, 1, 0}, {14, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_1_21_1_12_1[] = {{20, 1, 0}, {21, 1, 0}, {12, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_1_21_1_15_1[] = {{20, 1, 0}, {21, 1, 0}, {15, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_20_1_21_1_5_1[] = {{20, 1, 0}, {21, 1, 0}, {5, 1, 0}, {0, 0, 0}};
inline constexpr FailureRecord fail_8_1[] = {{8, 1, 0}, {0, 0, 0}};

inline constexpr uint32_t gauge_version = 800;

constexpr HostVariable var(uint32_t token) { return HostVariable{token, nullptr, 0, {0.0}, 0.0}; }
inline constexpr HostVariable no_var = {0, nullptr, 0, {0.0}, 0.0};

// A gauge's own host variables, in the order its gauge callback registers and
// refreshes them (gauge_variables, frame/host_services.h). A slot is named by
// its token: a token the list does not hold fails to compile.
template <uint32_t... Tokens>
struct HostSlots {
  HostVariable vars[sizeof...(Tokens)] = {var(Tokens)...};

  template <uint32_t Token>
  static consteval std::size_t index() {
    constexpr uint32_t tokens[] = {Tokens...};
    for (std::size_t i = 0; i < sizeof...(Tokens); ++i)
      if (tokens[i] == Token) return i;
    throw "the token is not one of the gauge's slots";
  }
  // The value as a double; the low 32 bits of an integer token; non-zero.
  template <uint32_t Token>
  double value() const { return vars[index<Token>()].current; }
  template <uint32_t Token>
  uint32_t u32() const { return vars[index<Token>()].current_u32; }
  template <uint32_t Token>
  bool is_set() const { return vars[index<Token>()].current != 0.0; }
};

// The child list of `row` in a gauge's links table: rows from the end of the
// table on have no children.
template <std::size_t Rows, std::size_t Width>
constexpr Element* const* children_of(Element* const (&links)[Rows][Width], int row) {
  return row >= 0 && static_cast<std::size_t>(row) < Rows ? links[row] : nullptr;
}

constexpr Element head(ElementKind kind, int32_t bitmap, Point position, GaugeHeader* owner,
                       uint32_t image_flags, const FailureRecord* failures,
                       Element* const* children = nullptr, Point offset = {0, 0}) {
  return Element{kind,     bitmap,  position, {0, 0},      offset, owner, nullptr,
                 children, failures, image_flags, 0, 0};
}

constexpr StaticImageElement make_static(int32_t bitmap, Point position, GaugeHeader* owner,
                                         uint32_t image_flags, const FailureRecord* failures,
                                         Element* const* children = nullptr) {
  return {head(static_image, bitmap, position, owner, image_flags, failures, children)};
}

constexpr IconElement make_icon(Element h, HostVariable v, uint32_t frames, ElementCallback cb,
                                uint32_t switch_type = 0) {
  return {h, v, switch_type, frames, cb};
}

constexpr NeedleElement make_needle(Element h, HostVariable v, NonlinearityEntry* table,
                                    uint32_t count, uint32_t max_turn_deg, ElementCallback cb) {
  return {h, v, table, count, max_turn_deg, cb};
}

// A needle over a table made from a scale of gauges/scales.h.
template <std::size_t N>
constexpr NeedleElement make_needle(Element h, HostVariable v,
                                    std::array<NonlinearityEntry, N>& table,
                                    uint32_t max_turn_deg, ElementCallback cb) {
  return {h, v, table.data(), static_cast<uint32_t>(N), max_turn_deg, cb};
}

constexpr SliderElement make_slider(Element h, HostVariable xv, double x_scale, HostVariable yv,
                                    double y_scale, ElementCallback x_cb, ElementCallback y_cb) {
  return {h, xv, x_scale, yv, y_scale, x_cb, y_cb};
}

constexpr MovingImageElement make_moving(Element h, HostVariable xv, double x_min, double x_max,
                                         HostVariable yv, double y_min, double y_max,
                                         ElementCallback x_cb, ElementCallback y_cb) {
  return {h, xv, x_min, x_max, yv, y_min, y_max, x_cb, y_cb};
}

constexpr SpriteElement make_sprite(Element h, HostVariable xv, double x_scale, HostVariable yv,
                                    double y_scale, HostVariable rv, double rot_scale,
                                    ElementCallback x_cb, ElementCallback y_cb,
                                    ElementCallback rot_cb) {
  return {h, xv, x_scale, yv, y_scale, rv, rot_scale, 1.0f, 1.0f, x_cb, y_cb, rot_cb};
}

// A string's look: box, colours (0x00BBGGRR), font and character count.
struct TextStyle {
  int32_t box_w, box_h;
  uint32_t text_colour, background_colour, highlight_colour;
  const char* font;
  uint32_t char_count;
};

constexpr StringElement make_string(Element h, HostVariable v0, HostVariable v1, HostVariable v2,
                                    TextStyle s, ElementCallback cb) {
  StringElement e{h, {v0, v1, v2}, nullptr, s.box_w, s.box_h, s.text_colour,
                  s.background_colour, s.highlight_colour, {}, 400, 1, 0x25, s.char_count, cb};
  for (int i = 0; i < 31 && s.font[i] != '\0'; ++i) e.font_face[i] = s.font[i];
  return e;
}

// Mouse rectangles.
constexpr MouseRect rect_parent(uint32_t help_id = 0) {
  return MouseRect{parent, 0, 0, 0, 0, -1, help_id, 0, 0, {nullptr}, nullptr};
}
constexpr MouseRect rect_end_parent() {
  return MouseRect{end_parent, 0, 0, 0, 0, -1, 0, 0, 0, {nullptr}, nullptr};
}
constexpr MouseRect rect_end() {
  return MouseRect{end_of_list, 0, 0, 0, 0, 0, 0, 0, 0, {nullptr}, nullptr};
}
constexpr MouseRect rect_click(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor,
                               uint32_t mouse_flags, MouseFunction fn) {
  return MouseRect{child, x, y, w, h, cursor, 0, mouse_flags, 0, {fn}, nullptr};
}
constexpr MouseRect rect_key(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor,
                             uint32_t mouse_flags, uint32_t key_event) {
  return MouseRect{child, x, y, w, h, cursor, 0, mouse_flags, key_event, {nullptr}, nullptr};
}
constexpr MouseRect rect_tooltip(const char* text, TooltipArgs* args) {
  MouseRect r{tooltip, 0, 0, 0, 0, -1, 0, 0, 1, {nullptr}, args};
  r.tooltip_text = text;
  return r;
}

inline constexpr uint32_t mouse_button = 0x20000000u;
inline constexpr uint32_t mouse_stepper = 0x20200000u;
inline constexpr int32_t cursor_increase = 1;
inline constexpr int32_t cursor_decrease = 2;
inline constexpr int32_t cursor_hand = 5;

// The child rectangles as the tables give them. A button: cursor 5, mouse
// flags 0x20000000. A stepping control: cursor 1 on the increasing side and 2
// on the decreasing side, mouse flags 0x20200000. Each either names a mouse
// function or a key event that the host sends itself.
constexpr MouseRect button(int32_t x, int32_t y, int32_t w, int32_t h, MouseFunction fn) {
  return rect_click(x, y, w, h, cursor_hand, mouse_button, fn);
}
constexpr MouseRect button(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t key_event) {
  return rect_key(x, y, w, h, cursor_hand, mouse_button, key_event);
}
constexpr MouseRect step(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor,
                         MouseFunction fn) {
  return rect_click(x, y, w, h, cursor, mouse_stepper, fn);
}
constexpr MouseRect step(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor,
                         uint32_t key_event) {
  return rect_key(x, y, w, h, cursor, mouse_stepper, key_event);
}
inline constexpr int32_t inc = cursor_increase;
inline constexpr int32_t dec = cursor_decrease;

// Walks `depth` first-child steps from `first`, then sets or clears `mask` in
// that element's image flags. A missing child list on the way changes nothing.
void element_set_flags(Element* first, int depth, uint32_t mask);
void element_clear_flags(Element* first, int depth, uint32_t mask);

// Shows or hides the element `depth` first-child steps below `root`.
inline void show(Element* root, int depth) { element_clear_flags(root, depth, hidden); }
inline void hide(Element* root, int depth) { element_set_flags(root, depth, hidden); }
inline void show_if(Element* root, int depth, bool shown) {
  shown ? show(root, depth) : hide(root, depth);
}

// A set of depths in a chain, for ChainFlags: bit n is depth n.
constexpr uint32_t depth_set(std::initializer_list<int> depths) {
  uint32_t set = 0;
  for (int d : depths) set |= 1u << d;
  return set;
}
constexpr uint32_t depth_range(int first, int last) {
  uint32_t set = 0;
  for (int d = first; d <= last; ++d) set |= 1u << d;
  return set;
}

// Shows and hides elements of a chain of first children by depth (0 the
// root, up to 31), as show and hide above do one by one: the last word on a
// depth stands. The words are gathered first and applied in one walk down the
// chain, which stops where a child list is missing, as element_set_flags
// does. A gauge callback that shows and hides many depths walks its chain
// once this way instead of once per depth.
class ChainFlags {
 public:
  void show(int depth) { show_if(depth, true); }
  void hide(int depth) { show_if(depth, false); }
  void show_if(int depth, bool shown) {
    if (depth >= 0 && depth < 32) shown ? show_each(1u << depth) : hide_each(1u << depth);
  }
  // Every depth of a set (depth_set, depth_range).
  void show_each(uint32_t depths) {
    shown_ |= depths;
    hidden_ &= ~depths;
  }
  void hide_each(uint32_t depths) {
    hidden_ |= depths;
    shown_ &= ~depths;
  }
  void apply(Element* root) const {
    const uint32_t named = shown_ | hidden_;
    Element* e = root;
    for (int d = 0; d < 32 && e != nullptr && (named >> d) != 0; ++d) {
      if ((shown_ >> d & 1u) != 0) e->image_flags &= ~hidden;
      if ((hidden_ >> d & 1u) != 0) e->image_flags |= hidden;
      e = e->children != nullptr ? e->children[0] : nullptr;
    }
  }

 private:
  uint32_t shown_ = 0;
  uint32_t hidden_ = 0;
};

double KV_CALL slider_x_cb(Element* e);
double KV_CALL slider_y_cb(Element* e);
void KV_CALL null_callback(GaugeHeader*, int32_t, uint32_t);

// Flip a switch variable: 0 becomes 1, anything else 0.
constexpr int32_t flip(int32_t v) { return v == 0 ? 1 : 0; }

// Mouse functions on a module-wide switch: flip it, or set it to one value.
// Both answer 1 and read neither argument. A rectangle names them directly:
// `button(244, 135, 41, 45, toggle_click<l_bat_sw>)`.
template <int32_t& sw>
int32_t KV_CALL toggle_click(const Point*, uint32_t) {
  sw = flip(sw);
  return 1;
}
template <int32_t& sw, int32_t value>
int32_t KV_CALL set_click(const Point*, uint32_t) {
  sw = value;
  return 1;
}

// Icon answers. A lamp (one frame) is lit with frame 0 and dark with -1; a
// two-position switch shows frame 1 when its variable is 1, else frame 0.
constexpr double lit(bool on) { return on ? 0.0 : -1.0; }
constexpr double switch_frame(int32_t sw) { return sw == 1 ? 1.0 : 0.0; }

template <typename Kind>
Kind& as(Element* e) {
  return *reinterpret_cast<Kind*>(e);
}
