// PWR: the lever quadrant, 456 by 300 (bitmap 12800): the two power levers,
// which a click sets together; the two condition levers, which show START for
// a little over five seconds after leaving fuel off and then the top; the flap
// handle at its detents. The condition and flap clickspots are key events the
// host sends itself. The gauge callback keeps the two condition-lever slots
// that the RPM1 engine logic binds (the very same records) fresh, then runs
// the two START timers.
#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "frame/numeric.h"
#include "gauges/controls/controls.h"
#include "gauges/engines/engines.h"
#include "gauges/scales.h"
#include "platform/platform.h"

constinit int32_t cond1_anim_state = 0;
constinit int32_t cond2_anim_state = 0;
constinit double cond1_start_ms = 0.0;
constinit double cond2_start_ms = 0.0;

namespace {

constexpr uint32_t start_picture_ms = 5000;
// A click's height in the lever rectangle: full power at 5 pixels or less
// from its top, idle at 61 or more, linear between.
constexpr int64_t lever_idle_y = 61;
constexpr int64_t lever_full_value = 16383;
constexpr double lever_per_pixel = 0.017857142857142856;  // 1/56

// Every element: image flags 0x3 (the quadrant 0x1), no failure list.
extern Element* const pwr_next[5][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth) {
  return head(kind, bitmap, at, &gauge_pwr, depth == 0 ? 0x1 : 0x3, nullptr,
              children_of(pwr_next, depth));
}
constexpr SliderElement power_lever(int32_t bitmap, Point at, int depth, uint32_t token) {
  return make_slider(row(slider, bitmap, at, depth), no_var, 0.0, var(token),
                     pwr_power_lever_y_scale, nullptr, nullptr);
}

// depth 0: quadrant
constinit StaticImageElement pwr_quadrant = {row(static_image, 12800, {0, 0}, 0)};
// depth 1: engine 2 (right) condition lever: FUEL OFF, START, the top
constinit IconElement pwr_cond2 = make_icon(row(icon, 12816, {300, 2}, 1),
                                            var(tok_engine2_condition_lever_raw), 3, pwr_cond2_cb);
// depth 2: engine 1 (left) condition lever
constinit IconElement pwr_cond1 = make_icon(row(icon, 12832, {226, 2}, 2),
                                            var(tok_engine1_condition_lever_raw), 3, pwr_cond1_cb);
// depth 3: engine 2 power lever
constinit SliderElement pwr_power2 = power_lever(12880, {110, 115}, 3, tok_engine2_power_lever_raw);
// depth 4: engine 1 power lever
constinit SliderElement pwr_power1 = power_lever(12896, {2, 115}, 4, tok_engine1_power_lever_raw);
// depth 5: flap handle at 0, 7, 15, 20 and 35
constinit IconElement pwr_flap =
    make_icon(row(icon, 13824, {386, 138}, 5), var(tok_flap_handle_raw), 5, pwr_flap_cb);

Element* const pwr_next[5][2] = {
    {&pwr_cond2.head}, {&pwr_cond1.head}, {&pwr_power2.head}, {&pwr_power1.head}, {&pwr_flap.head},
};
Element* const pwr_elements[] = {&pwr_quadrant.head, nullptr};

// Every child: mouse flags 0x20000000.
constexpr MouseRect lever_half(int32_t x, int32_t y, int32_t cursor, uint32_t key_event) {
  return rect_key(x, y, 49, 75, cursor, mouse_button, key_event);
}
constexpr MouseRect flap_part(int32_t y, int32_t cursor, uint32_t key_event) {
  return rect_key(378, y, 39, 57, cursor, mouse_button, key_event);
}

constinit MouseRect pwr_rects[] = {
    rect_parent(),
    button(63, 85, 125, 157, pwr_lever_click),                // both power levers
    lever_half(236, 145, inc, key_engine1_condition_inc),     // engine 1, upper half
    lever_half(236, 221, dec, key_engine1_condition_dec),     // engine 1, lower half
    lever_half(298, 145, inc, key_engine2_condition_inc),     // engine 2, upper half
    lever_half(298, 221, dec, key_engine2_condition_dec),     // engine 2, lower half
    flap_part(166, dec, key_flaps_retract_step),              // flap handle, upper part
    flap_part(224, inc, key_flaps_extend_step),               // flap handle, lower part
    rect_end_parent(),
    rect_end(),
};

constexpr const char* pwr_element_names[] = {"quadrant", "cond2", "cond1",
                                             "power2",   "power1", "flap"};
constexpr const char* pwr_rect_names[] = {"power_levers", "cond1_up", "cond1_down", "cond2_up",
                                          "cond2_down",   "flap_up",  "flap_down"};

// A condition lever's picture from its host value v; the state moves 0 to 1
// here (START begins) and back to 0 at fuel off. A negative value shows FUEL
// OFF and leaves the state alone; NaN is neither 0 nor below it.
double cond_picture(double v, int32_t& state, double& start_ms) {
  if (v == 0.0) {
    state = 0;
    return 0.0;
  }
  if (v < 0.0) return 0.0;
  if (state == 0) {
    start_ms = static_cast<double>(platform_clock_ms());
    state = 1;
  }
  return state == 2 ? 2.0 : 1.0;
}

}  // namespace

constinit GaugeHeader gauge_pwr = gauge_header("PWR", pwr_elements, 455, pwr_rects, pwr_callback);
constinit GaugeNames gauge_pwr_names = gauge_names(gauge_pwr, pwr_element_names, pwr_rect_names);

double KV_CALL pwr_cond1_cb(Element* e) {
  return cond_picture(as<IconElement>(e).var.current, cond1_anim_state, cond1_start_ms);
}
double KV_CALL pwr_cond2_cb(Element* e) {
  return cond_picture(as<IconElement>(e).var.current, cond2_anim_state, cond2_start_ms);
}

// The handle position in degrees against the frames' upper bounds; a
// position beyond 35 degrees, or NaN, matches none and shows the handle at 0.
double KV_CALL pwr_flap_cb(Element* e) {
  const double p = as<IconElement>(e).var.current * 6.103515625e-05 * 35;
  for (int frame = 0; frame < 5; ++frame)
    if (p <= pwr_flap_frame_top_deg[frame]) return frame;
  return 0.0;
}

// Both power levers from the click's height; computed in 64 bits, so no click
// point the host passes can overflow.
int32_t KV_CALL pwr_lever_click(const Point* click, uint32_t) {
  const int64_t raw = (lever_idle_y - static_cast<int64_t>(click->y)) * lever_full_value;
  const int32_t value = trunc_clamped(static_cast<double>(raw) * lever_per_pixel, 0,
                                      static_cast<int32_t>(lever_full_value));
  send_key_event(key_engine1_power_idle, value);
  send_key_event(key_engine2_power_idle, value);
  return 1;
}

// Pre-update steps, in the order pwr_callback runs them.

namespace {

// START shows for more than 5000 ms, then the top; the elapsed time is taken
// across the clock's wrap.
void update_cond_timer(int32_t& state, double start_ms) {
  if (state == 1 && clock_elapsed_ms(platform_clock_ms(), start_ms) > start_picture_ms) state = 2;
}
void pwr_update_cond2_timer() { update_cond_timer(cond2_anim_state, cond2_start_ms); }
void pwr_update_cond1_timer() { update_cond_timer(cond1_anim_state, cond1_start_ms); }

}  // namespace

// The gauge's slots are the engine logic's own condition-lever records,
// engine 2's first.
void KV_CALL pwr_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (service == service_install) {
    register_variable(rpm1_cond2_lever);
    register_variable(rpm1_cond1_lever);
  } else if (service == service_pre_update) {
    refresh_variable(rpm1_cond2_lever);
    refresh_variable(rpm1_cond1_lever);
    pwr_update_cond2_timer();
    pwr_update_cond1_timer();
  }
}
