// Constant makers that let a gauge file write its element records as rows of
// its element table, the failure lists that occur, and the element helpers
// shared by every gauge.
#pragma once

#include "frame/records.h"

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

// Walks `depth` first-child steps from `first`, then sets or clears `mask` in
// that element's image flags. A missing child list on the way changes nothing.
void element_set_flags(Element* first, int depth, uint32_t mask);
void element_clear_flags(Element* first, int depth, uint32_t mask);

double KV_CALL slider_x_cb(Element* e);
double KV_CALL slider_y_cb(Element* e);
void KV_CALL null_callback(GaugeHeader*, int32_t, uint32_t);

// Flip a switch variable: 0 becomes 1, anything else 0.
constexpr int32_t flip(int32_t v) { return v == 0 ? 1 : 0; }

template <typename Kind>
Kind& as(Element* e) {
  return *reinterpret_cast<Kind*>(e);
}
