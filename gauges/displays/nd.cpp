// ND: the navigation display, 157 by 126 (bitmap 4096). A single chain of 25
// elements; the gauge callback shows and hides them by depth, finds the side
// of an off-scale heading bug and computes the true airspeed.
#include <cmath>
#include <initializer_list>

#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "frame/units.h"
#include "gauges/displays/displays.h"

constinit int32_t hdg_bug_side = 0;
constinit double nd_course_angle = 0.0;
constinit double tas_kt = 0.0;

namespace {

// The gauge's own host variables, registered and refreshed in this order.
constinit HostSlots<tok_heading_deg, tok_nav1_flags, tok_glideslope_received, tok_heading_bug_deg,
                    tok_indicated_airspeed_kt, tok_altitude_m>
    nd_vars;

// Depths in the chain, the root 0: the rows below and the visibility steps
// name elements by them.
enum Depth : int {
  d_background, d_rose, d_hdg_bug, d_course, d_to_from, d_deviation_bar, d_gs_scale,
  d_gs_pointer, d_nav1_source, d_course_value, d_dme1_tenths, d_dme1_point, d_dme1_miles,
  d_nav2_source, d_dme2_tenths, d_dme2_point, d_dme2_miles, d_bug_value_left,
  d_bug_marker_left, d_bug_value_right, d_bug_marker_right, d_tas, d_tas_legend, d_gsp,
  d_gsp_legend, d_last = d_gsp_legend,
};
// The visibility step gathers its shows and hides in a ChainFlags, which
// holds depths 0 to 31.
static_assert(d_last < 32);

constexpr uint32_t flags_root = 0x5;
constexpr uint32_t flags_child = 0x7;
constexpr Point texture_centre = {78, 101};

constexpr uint32_t nav1_cyan = 0xFFC814;
constexpr uint32_t nav2_green = 0x3CF00A;
constexpr uint32_t magenta = 0xFF28FF;
constexpr uint32_t black = 0x000000;
constexpr uint32_t grey = 0x5C5C5C;

constexpr TextStyle nav1_source = {40, 15, nav1_cyan, black, grey, "Courier New", 4};
constexpr TextStyle nav1_course = {27, 15, nav1_cyan, black, grey, "Courier New", 3};
constexpr TextStyle nav1_tenths = {9, 15, nav1_cyan, black, grey, "Courier New", 1};
constexpr TextStyle nav1_point = {5, 15, nav1_cyan, black, grey, "Courier New", 1};
constexpr TextStyle nav1_miles = {36, 15, nav1_cyan, black, grey, "Courier New", 4};
constexpr TextStyle nav2_source = {40, 15, nav2_green, black, grey, "Courier New", 4};
constexpr TextStyle nav2_tenths = {9, 15, nav2_green, black, grey, "Courier New", 1};
constexpr TextStyle nav2_point = {5, 15, nav2_green, black, grey, "Courier New", 1};
constexpr TextStyle nav2_miles = {41, 15, nav2_green, black, grey, "Courier New", 4};
constexpr TextStyle bug_value = {27, 13, magenta, black, grey, "Courier New", 3};
constexpr TextStyle speed = {27, 13, 0xFAFAFA, 0x010000, 0x010000, "Arial", 3};

// nd_next[n] is the child list of depth n: the element at depth n + 1.
extern Element* const nd_next[d_last][2];

constexpr Element row(ElementKind kind, int32_t bitmap, Point position, int depth,
                      Point offset = {0, 0}) {
  return head(kind, bitmap, position, &gauge_nd, depth == 0 ? flags_root : flags_child, fail_nd,
              children_of(nd_next, depth), offset);
}
constexpr Element sprite_row(int32_t bitmap, int depth) {
  return row(sprite, bitmap, {0, 0}, depth, texture_centre);
}
constexpr StringElement text_row(Point position, int depth, HostVariable v, TextStyle style,
                                 ElementCallback cb) {
  return make_string(row(string, -1, position, depth), v, no_var, no_var, style, cb);
}

// depth 0: display background
constinit StaticImageElement nd_background = {row(static_image, 4096, {0, 0}, d_background)};
// depth 1: compass rose
constinit SpriteElement nd_rose = make_sprite(sprite_row(4112, d_rose), no_var, 0.0, no_var, 0.0,
                                              var(tok_heading_deg), -1.0, nullptr, nullptr, nd_rose_cb);
// depth 2: heading bug
constinit SpriteElement nd_hdg_bug = make_sprite(sprite_row(4208, d_hdg_bug), no_var, 0.0, no_var, 0.0,
                                                 var(tok_heading_bug_deg), -1.0, nullptr, nullptr, nd_hdg_bug_cb);
// depth 3: course pointer with deviation dots
constinit SpriteElement nd_course = make_sprite(sprite_row(4128, d_course), no_var, 0.0, no_var, 0.0,
                                                var(tok_nav1_course_deg), -1.0, nullptr, nullptr, nd_course_cb);
// depth 4: TO/FROM arrow
constinit SpriteElement nd_to_from = make_sprite(sprite_row(4160, d_to_from), no_var, 0.0, no_var, 0.0,
                                                 var(tok_nav1_to_from), -1.0, nullptr, nullptr, nd_to_from_cb);
// depth 5: course deviation bar; window 4145 holds the lubber triangle and aircraft symbol
constinit SpriteElement nd_deviation_bar =
    make_sprite(sprite_row(4144, d_deviation_bar), var(tok_nav1_deviation_raw), -0.275591, no_var, 0.0, var(tok_nav1_course_deg), -1.0,
                nd_deviation_cb, nullptr, nd_course_bar_cb);
// depth 6: glideslope scale
constinit IconElement nd_gs_scale =
    make_icon(row(icon, 4176, {142, 48}, d_gs_scale), var(tok_glideslope_received), 1, gs_scale_cb, 0);
// depth 7: glideslope pointer
constinit SliderElement nd_gs_pointer = make_slider(row(slider, 4192, {138, 68}, d_gs_pointer), no_var, 0.0,
                                                    var(tok_glideslope_deviation_raw), 0.2047, nullptr, slider_y_cb);
// depths 8 to 12: NAV1 source, selected course, DME tenths, point, miles
constinit StringElement nd_nav1_source =
    text_row({2, 100}, d_nav1_source, var(tok_nav1_flags), nav1_source, nd_nav1_source_cb);
constinit StringElement nd_course_value =
    text_row({2, 89}, d_course_value, var(tok_nav1_course_deg), nav1_course, nd_degrees_cb);
constinit StringElement nd_dme1_tenths =
    text_row({40, 114}, d_dme1_tenths, var(tok_nav1_dme_nm), nav1_tenths, nd_dme_tenths_cb);
constinit StringElement nd_dme1_point =
    text_row({36, 114}, d_dme1_point, var(tok_nav1_dme_nm), nav1_point, nd_dme_point_cb);
constinit StringElement nd_dme1_miles = text_row({2, 114}, d_dme1_miles, var(tok_nav1_dme_nm), nav1_miles, nd_dme_cb);
// depths 13 to 16: NAV2 source, DME tenths, point, miles
constinit StringElement nd_nav2_source =
    text_row({118, 100}, d_nav2_source, var(tok_nav2_flags), nav2_source, nd_nav2_source_cb);
constinit StringElement nd_dme2_tenths =
    text_row({147, 114}, d_dme2_tenths, var(tok_nav2_dme_nm), nav2_tenths, nd_dme_tenths_cb);
constinit StringElement nd_dme2_point =
    text_row({144, 114}, d_dme2_point, var(tok_nav2_dme_nm), nav2_point, nd_dme_point_cb);
constinit StringElement nd_dme2_miles =
    text_row({106, 114}, d_dme2_miles, var(tok_nav2_dme_nm), nav2_miles, nd_dme_cb);
// depths 17 to 20: heading bug value and off-scale marker, left then right
constinit StringElement nd_bug_value_left =
    text_row({2, 23}, d_bug_value_left, var(tok_heading_bug_deg), bug_value, nd_degrees_cb);
constinit IconElement nd_bug_marker_left =
    make_icon(row(icon, 4224, {5, 15}, d_bug_marker_left), no_var, 1, nd_bug_left_cb, 0);
constinit StringElement nd_bug_value_right =
    text_row({130, 23}, d_bug_value_right, var(tok_heading_bug_deg), bug_value, nd_degrees_cb);
constinit IconElement nd_bug_marker_right =
    make_icon(row(icon, 4224, {137, 15}, d_bug_marker_right), no_var, 1, nd_bug_right_cb, 0);
// depths 21 to 24: true airspeed and its legend, ground speed and its legend
constinit StringElement nd_tas = text_row({20, 2}, d_tas, no_var, speed, nd_tas_cb);
constinit StaticImageElement nd_tas_legend = {row(static_image, 4240, {2, 4}, d_tas_legend)};
constinit StringElement nd_gsp = text_row({130, 2}, d_gsp, var(tok_ground_speed_mps), speed, nd_gsp_cb);
constinit StaticImageElement nd_gsp_legend = {row(static_image, 4352, {110, 4}, d_gsp_legend)};

Element* const nd_next[d_last][2] = {
    {&nd_rose.head, nullptr},            {&nd_hdg_bug.head, nullptr},
    {&nd_course.head, nullptr},          {&nd_to_from.head, nullptr},
    {&nd_deviation_bar.head, nullptr},   {&nd_gs_scale.head, nullptr},
    {&nd_gs_pointer.head, nullptr},      {&nd_nav1_source.head, nullptr},
    {&nd_course_value.head, nullptr},    {&nd_dme1_tenths.head, nullptr},
    {&nd_dme1_point.head, nullptr},      {&nd_dme1_miles.head, nullptr},
    {&nd_nav2_source.head, nullptr},     {&nd_dme2_tenths.head, nullptr},
    {&nd_dme2_point.head, nullptr},      {&nd_dme2_miles.head, nullptr},
    {&nd_bug_value_left.head, nullptr},  {&nd_bug_marker_left.head, nullptr},
    {&nd_bug_value_right.head, nullptr}, {&nd_bug_marker_right.head, nullptr},
    {&nd_tas.head, nullptr},             {&nd_tas_legend.head, nullptr},
    {&nd_gsp.head, nullptr},             {&nd_gsp_legend.head, nullptr},
};

Element* const nd_elements[] = {&nd_background.head, nullptr};

// The present heading, shown by the host as the tooltip's insert 1.
constinit TooltipArgs nd_tooltip_args = {var(tok_tooltip_heading_deg), 1.0};

constinit MouseRect nd_rects[] = {
    rect_parent(),
    rect_tooltip("Present Heading: %1!03d!", &nd_tooltip_args),
    step(8, 13, 69, 42, dec, key_heading_bug_dec),  // heading knob, left
    step(78, 13, 69, 42, inc, key_heading_bug_inc),  // heading knob, right
    rect_end_parent(),
    rect_end(),
};

// Names by depth, and of the two child rectangles.
constexpr const char* nd_element_names[] = {
    "background",      "rose",           "hdg_bug",         "course",
    "to_from",         "deviation_bar",  "gs_scale",        "gs_pointer",
    "nav1_source",     "course_value",   "dme1_tenths",     "dme1_point",
    "dme1_miles",      "nav2_source",    "dme2_tenths",     "dme2_point",
    "dme2_miles",      "bug_value_left", "bug_marker_left", "bug_value_right",
    "bug_marker_right", "tas",           "tas_legend",      "gsp",
    "gsp_legend",
};
constexpr const char* nd_rect_names[] = {"hdg_bug_dec", "hdg_bug_inc"};


// The pointers turn by (359 - heading) + R - 1: with the sprite scale -1 the
// constants 359 and 1 are the display's own.
double pointer_angle(double r) { return (359.0 - nd_vars.value<tok_heading_deg>()) + r - 1.0; }

double course_angle(Element* e) {
  double a = pointer_angle(as<SpriteElement>(e).rot_var.current);
  if (a >= 360.0) a -= 360.0;
  return a;
}

double source_legend(Element* e, const char* localizer, const char* vor) {
  const uint32_t flags = var_u32(as<StringElement>(e).vars[0]);
  write_text(e, "%s", (flags & nav_flag_localizer) != 0 ? localizer : vor);
  return static_cast<double>(flags);
}

// Three digits: a value that needs more shows the nearest that fits (999, -99).
void write_three_digits(Element* e, double v) { write_text(e, "%03d", trunc_clamped(v, -99, 999)); }

constexpr double dme_limit_nm = 199.9;

}  // namespace

constinit GaugeHeader gauge_nd = gauge_header("ND", nd_elements, 156, nd_rects, nd_callback);
constinit GaugeNames gauge_nd_names = gauge_names(gauge_nd, nd_element_names, nd_rect_names);

// Rose, bug and course pointers.

double KV_CALL nd_rose_cb(Element* e) { return 359.0 - as<SpriteElement>(e).rot_var.current; }

double KV_CALL nd_hdg_bug_cb(Element* e) {
  return pointer_angle(as<SpriteElement>(e).rot_var.current);  // no wrap
}

double KV_CALL nd_course_cb(Element* e) { return course_angle(e); }

double KV_CALL nd_course_bar_cb(Element* e) {
  nd_course_angle = course_angle(e);
  return nd_course_angle;
}

// Drawn before the deviation bar, so it turns with the bar's previous angle.
double KV_CALL nd_to_from_cb(Element* e) {
  constexpr uint32_t from = 2;
  return nd_course_angle + (var_u32(as<SpriteElement>(e).rot_var) == from ? 180.0 : 0.0);
}

// Without a signal the bar parks at -127, 35 pixels to the side.
double KV_CALL nd_deviation_cb(Element* e) {
  if ((nd_vars.u32<tok_nav1_flags>() & (nav_flag_localizer | nav_flags_signal)) != 0)
    return as<SpriteElement>(e).x_var.current;
  return -127.0;
}

// Source legends and readouts.

double KV_CALL nd_nav1_source_cb(Element* e) { return source_legend(e, "LOC1", "VOR1"); }
double KV_CALL nd_nav2_source_cb(Element* e) { return source_legend(e, "LOC2", "VOR2"); }

double KV_CALL nd_degrees_cb(Element* e) {
  const double v = as<StringElement>(e).vars[0].current;
  write_three_digits(e, v);
  return v;
}

double KV_CALL nd_tas_cb(Element* e) {
  write_three_digits(e, tas_kt);
  return tas_kt;
}

double KV_CALL nd_gsp_cb(Element* e) {
  const double gsp_kt = as<StringElement>(e).vars[0].current * knots_per_mps;
  write_three_digits(e, gsp_kt);
  return gsp_kt;
}

// DME distance in nautical miles as miles, point and tenths; out of range
// (above 199.9 or below 0) and no distance read dashes.

double KV_CALL nd_dme_cb(Element* e) {
  const double d = as<StringElement>(e).vars[0].current;
  if (d >= 0.0 && d <= dme_limit_nm)
    write_text(e, "D%3d", trunc_clamped(d, 0, 199));
  else
    write_text(e, "D---");
  return d;
}

double KV_CALL nd_dme_point_cb(Element* e) {
  const double d = as<StringElement>(e).vars[0].current;
  write_text(e, "%s", d > 0.0 && d <= dme_limit_nm ? "." : "-");
  return d;
}

double KV_CALL nd_dme_tenths_cb(Element* e) {
  const double d = as<StringElement>(e).vars[0].current;
  if (d > 0.0 && d <= dme_limit_nm) {
    const int32_t digit = trunc_clamped(d * 10.0, 0, 1999) % 10;
    write_text(e, "%01d", digit);
    return digit;
  }
  write_text(e, "-");
  return d;
}

// Off-scale markers: 1 shows the single frame.
double KV_CALL nd_bug_left_cb(Element*) { return hdg_bug_side == 1 ? 1.0 : -1.0; }
double KV_CALL nd_bug_right_cb(Element*) { return hdg_bug_side == 2 ? 1.0 : -1.0; }

// Pre-update steps.

namespace {

void nd_update_visibility(Element* root) {
  ChainFlags chain;
  chain.show_if(d_gs_pointer, nd_vars.is_set<tok_glideslope_received>());
  switch (hdg_bug_side) {  // as the previous update left it
    case 0: chain.hide(d_bug_value_left); chain.hide(d_bug_value_right); break;
    case 1: chain.show(d_bug_value_left); chain.hide(d_bug_value_right); break;
    case 2: chain.show(d_bug_value_right); chain.hide(d_bug_value_left); break;
    default: break;
  }
  constexpr uint32_t powered = depth_set(
      {d_rose, d_hdg_bug, d_course, d_to_from, d_deviation_bar, d_gs_scale, d_nav1_source,
       d_course_value, d_dme1_tenths, d_dme1_point, d_dme1_miles, d_nav2_source,
       d_dme2_tenths, d_dme2_point, d_dme2_miles, d_bug_marker_left, d_bug_marker_right,
       d_tas, d_tas_legend, d_gsp, d_gsp_legend});
  if (has_avionics_power())
    chain.show_each(powered);
  else
    chain.hide_each(depth_range(d_rose, d_last));
  chain.apply(root);
}

// A bug more than 40 degrees from the heading is off the display, on the side
// of the shorter turn. The first matching row decides; the strict and
// non-strict edges are the display's own.
void nd_update_bug_side() {
  double h = nd_vars.value<tok_heading_deg>();
  double b = nd_vars.value<tok_heading_bug_deg>();
  if (h == 360.0) h = 0.0;
  if (b == 360.0) b = 0.0;
  if (h >= 0.0 && h <= 40.0) {
    if (h + 40.0 < b && b < h + 180.0) hdg_bug_side = 2;
    else if (h + 40.0 < b && b < h + 320.0) hdg_bug_side = 1;
    else hdg_bug_side = 0;
  } else if (h > 40.0 && h <= 180.0) {
    if (h + 40.0 < b && b < h + 180.0) hdg_bug_side = 2;
    else if (b > h + 40.0) hdg_bug_side = 1;
    else if (b < h - 40.0) hdg_bug_side = 1;
    else hdg_bug_side = 0;
  } else if (h > 180.0 && h <= 320.0) {
    if (h - 180.0 < b && b < h - 40.0) hdg_bug_side = 1;
    else if (b <= h - 40.0) hdg_bug_side = 2;
    else if (b >= h + 40.0) hdg_bug_side = 2;
    else hdg_bug_side = 0;
  } else if (h > 320.0 && h < 360.0) {
    if (h - 180.0 < b && b < h - 40.0) hdg_bug_side = 1;
    else if (h - 320.0 <= b && b <= h - 40.0) hdg_bug_side = 2;
    else hdg_bug_side = 0;
  }
  // A heading below 0 or above 360 leaves the side as it was.
}

// Altitude in feet with the display's own factor; the two formulas do not meet
// at 26000 ft.
void nd_update_tas() {
  const double altitude_ft = nd_vars.value<tok_altitude_m>() * display_feet_per_metre;
  const double ias_kt = nd_vars.value<tok_indicated_airspeed_kt>();
  if (altitude_ft > 26000.0)
    tas_kt = std::pow(1.015, altitude_ft * 0.001) * ias_kt;
  else
    tas_kt = (altitude_ft * 0.0000156 + 1.0) * ias_kt;
}

}  // namespace

void KV_CALL nd_callback(GaugeHeader* g, int32_t service, uint32_t) {
  if (!gauge_variables(nd_vars, service)) return;
  nd_update_visibility(g->elements[0]);
  nd_update_bug_side();
  nd_update_tas();
}
