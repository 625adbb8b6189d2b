// CTRS: the trim indicator panel, 177 by 140 (bitmap 12368): the MAIN and STBY
// pitch-trim pointers on one variable, the yaw-trim pointer, and two roll-trim
// pointers on one variable, each reaching across to the far arc, under a cover
// over their pivots. No failure records, no child rectangles, no gauge callback.
#include "frame/names.h"
#include "frame/tokens.h"
#include "gauges/engines/engine_dials.h"

namespace {

constexpr uint32_t flags_panel = 0x4001;
constexpr uint32_t flags_pointer = 0x4003;
// Pixels per unit of trim: pitch up is up the scale, yaw right is right.
constexpr double pitch_px_per_unit = -2.25;
constexpr double yaw_px_per_unit = 2.6;
constexpr int32_t roll_pointer_bitmap = 12432;
constexpr Point roll_pointer_pivot = {2, 6};
constexpr uint32_t largest_turn_deg = 6;

constinit auto ctrs_roll_left_table = needle_table(ctrs_roll_left_scale);
constinit auto ctrs_roll_right_table = needle_table(ctrs_roll_right_scale);

extern Element* const ctrs_next[6][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth, uint32_t flags,
                      Point pivot = {0, 0}) {
  return head(kind, bitmap, at, &gauge_ctrs, flags, nullptr, children_of(ctrs_next, depth), pivot);
}
constexpr NeedleElement roll_row(Point at, int depth, std::array<NonlinearityEntry, 5>& table) {
  return make_needle(row(needle, roll_pointer_bitmap, at, depth, flags_pointer, roll_pointer_pivot),
                     var(tok_roll_trim_raw), table, largest_turn_deg, ctrs_roll_cb);
}

// depth 0: trim panel: PITCH scales under MAIN and STBY, two ROLL arcs, YAW scale
constinit StaticImageElement ctrs_panel = {row(static_image, 12368, {0, 0}, 0, flags_panel)};
// depth 1: main pitch-trim pointer
constinit SliderElement ctrs_pitch_main =
    make_slider(row(slider, 12384, {19, 50}, 1, flags_pointer), no_var, 0.0,
                var(tok_pitch_trim_raw), pitch_px_per_unit, nullptr, ctrs_pitch_cb);
// depth 2: standby pitch-trim pointer
constinit SliderElement ctrs_pitch_stby =
    make_slider(row(slider, 12400, {144, 50}, 2, flags_pointer), no_var, 0.0,
                var(tok_pitch_trim_raw), pitch_px_per_unit, nullptr, ctrs_pitch_cb);
// depth 3: yaw-trim pointer
constinit SliderElement ctrs_yaw = make_slider(row(slider, 12416, {82, 120}, 3, flags_pointer),
                                               var(tok_yaw_trim_raw), yaw_px_per_unit, no_var, 0.0,
                                               ctrs_yaw_cb, nullptr);
// depth 4: roll pointer reaching across to the left arc
constinit NeedleElement ctrs_roll_left = roll_row({104, 56}, 4, ctrs_roll_left_table);
// depth 5: roll pointer reaching across to the right arc
constinit NeedleElement ctrs_roll_right = roll_row({72, 56}, 5, ctrs_roll_right_table);
// depth 6: cover over the two roll pivots
constinit StaticImageElement ctrs_cover = {row(static_image, 12544, {0, 0}, 6, flags_panel)};

Element* const ctrs_next[6][2] = {
    {&ctrs_pitch_main.head, nullptr}, {&ctrs_pitch_stby.head, nullptr},
    {&ctrs_yaw.head, nullptr},        {&ctrs_roll_left.head, nullptr},
    {&ctrs_roll_right.head, nullptr}, {&ctrs_cover.head, nullptr},
};
Element* const ctrs_elements[] = {&ctrs_panel.head, nullptr};

constinit MouseRect ctrs_rects[] = {rect_parent(), rect_end_parent(), rect_end()};

constexpr const char* ctrs_element_names[] = {"panel",     "pitch_main", "pitch_stby", "yaw",
                                              "roll_left", "roll_right", "cover"};

// Trim host values: 16384 is full deflection.
constexpr double per_16384 = 6.103515625e-05;
constexpr double trim_span = 20.0;
constexpr double roll_span = 30.0;
constexpr double reversed = -1.0;

}  // namespace

constinit GaugeHeader gauge_ctrs = gauge_header("CTRS", ctrs_elements, 176, ctrs_rects, nullptr);
constinit GaugeNames gauge_ctrs_names = gauge_names(gauge_ctrs, ctrs_element_names);

double KV_CALL ctrs_pitch_cb(Element* e) {
  return held_within(as<SliderElement>(e).y_var.current * per_16384 * trim_span, -20.0, 20.0);
}

double KV_CALL ctrs_yaw_cb(Element* e) {
  return held_within(as<SliderElement>(e).x_var.current * per_16384 * trim_span, -20.0, 20.0);
}

// Not clamped: beyond the table's ends the host holds the pointer at its end.
double KV_CALL ctrs_roll_cb(Element* e) {
  return as<NeedleElement>(e).var.current * per_16384 * roll_span * reversed;
}
