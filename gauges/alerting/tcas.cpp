// TCAS: the traffic display unit, 261 by 196 (bitmap 9584): a bezel around a
// screen showing one of three fixed pictures, standby on the ground, traffic
// in the air and the test picture during the self-test. The DATA knob (and
// the radio panel's TCAS TEST button) starts a 6 s test in two phases, which
// the vertical speed indicator shows too; it ends with the traffic call-out.
// Without avionics power the screen is blank and a test is abandoned
// silently. The gauge writes tcas_mode and tcas_test_phase.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "frame/numeric.h"
#include "gauges/alerting/alerting.h"
#include "platform/platform.h"
#include "sound/voices.h"

constinit double tcas_test_start_ms = 0.0;

namespace {

constinit HostSlots<tok_on_ground> tcas_vars;

// tcas_mode's values, which are the screen's frames.
constexpr double mode_blank = -1.0, mode_standby = 0.0, mode_traffic = 1.0, mode_test = 2.0;

// Both rows: failure list (20, 3).
extern Element* const tcas_next[1][2];

// depth 0: the bezel with its keys and knobs around a dark screen
constinit StaticImageElement tcas_bezel =
    make_static(9584, {0, 0}, &gauge_tcas, 0x1, fail_20_3, children_of(tcas_next, 0));
// depth 1: the screen, frames 9600 standby, 9601 traffic, 9602 test
constinit IconElement tcas_screen = make_icon(
    head(icon, 9600, {40, 21}, &gauge_tcas, 0x7, fail_20_3, children_of(tcas_next, 1)), no_var,
    3, tcas_display_cb);

Element* const tcas_next[1][2] = {{&tcas_screen.head, nullptr}};
Element* const tcas_elements[] = {&tcas_bezel.head, nullptr};

constinit MouseRect tcas_rects[] = {
    rect_parent(),
    button(16, 166, 22, 22, tcas_test_click),  // over the DATA knob
    rect_end_parent(),
    rect_end(),
};

constexpr const char* tcas_element_names[] = {"bezel", "screen"};
constexpr const char* tcas_rect_names[] = {"test"};

}  // namespace

constinit GaugeHeader gauge_tcas =
    gauge_header("TCAS", tcas_elements, 260, tcas_rects, tcas_callback);
constinit GaugeNames gauge_tcas_names =
    gauge_names(gauge_tcas, tcas_element_names, tcas_rect_names);

// Element callbacks.

// The mode is the frame, so -1 blanks the screen.
double KV_CALL tcas_display_cb(Element*) { return tcas_mode; }

// Mouse functions.

// Starts the test from standby or traffic with power; never restarts one.
int32_t KV_CALL tcas_test_click(const Point*, uint32_t) {
  if ((tcas_mode == mode_standby || tcas_mode == mode_traffic) && has_avionics_power()) {
    tcas_mode = mode_test;
    tcas_test_start_ms = static_cast<double>(platform_clock_ms());
  }
  return 1;
}

// Pre-update steps, in the order tcas_callback runs them.

namespace {

constexpr uint32_t phase_2_from_ms = 3000, test_end_ms = 6000;
constexpr int32_t callout_level = 100;

void tcas_update_mode() {
  if (!has_avionics_power()) {
    tcas_mode = mode_blank;  // a running test is abandoned
    tcas_test_phase = 0.0;
  } else if (tcas_mode != mode_test) {
    tcas_mode = tcas_vars.is_set<tok_on_ground>() ? mode_standby : mode_traffic;
  }
}

// The elapsed time is the unsigned difference of two clock readings, so a test
// spanning the wrap of the clock ends on time. At its end the screen shows
// standby for the rest of the update; the next mode step follows the ground.
void tcas_update_test() {
  if (tcas_mode != mode_test) return;
  const uint32_t elapsed_ms = clock_elapsed_ms(platform_clock_ms(), tcas_test_start_ms);
  if (elapsed_ms < phase_2_from_ms) {
    tcas_test_phase = 1.0;
  } else if (elapsed_ms < test_end_ms) {
    tcas_test_phase = 2.0;
  } else {
    voice_play(voice_tcas, callout_level, 0);
    tcas_test_phase = 0.0;
    tcas_mode = mode_standby;
  }
}

}  // namespace

void KV_CALL tcas_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (!gauge_variables(tcas_vars, service)) return;
  tcas_update_mode();
  tcas_update_test();
}
