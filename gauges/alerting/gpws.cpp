// GPWS: the ground proximity warning unit, 57 by 29 (bitmap 8544), with two
// lamp-buttons: TERRAIN (lit red) and BELOW G/S over INHIBIT (lit amber). Its
// gauge callback runs the 7.5 s self-test that the TERRAIN button starts and
// aborts, then the six warning modes worked out afresh at every update from
// the radio altitude, the vertical speed, the airspeed, flaps, gear and the
// glide slope: they flash TERRAIN in step with the clock, light BELOW G/S and
// ask for one call-out per update by priority. The BELOW G/S button inhibits
// the glide-slope mode, for good, while it alerts. Lamps and calls need
// avionics power; the modes and the test's timeline run without it.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "frame/numeric.h"
#include "gauges/alerting/alerting.h"
#include "platform/platform.h"
#include "sound/voices.h"

constinit int32_t gpws_gs_alert = 0;
constinit int32_t gpws_warning_lamp = 0;
constinit int32_t gpws_gs_inhibited = 0;
constinit double gpws_test_running = 0.0;
constinit double gpws_test_start_ms = 0.0;
constinit double gpws_test_phase = 0.0;
constinit int32_t gpws_test_terrain_lamp = 0;
constinit int32_t gpws_test_gs_voiced = 0;
constinit int32_t gpws_test_pullup_voiced = 0;

namespace {

constinit HostSlots<tok_vertical_speed_raw, tok_indicated_airspeed_kt, tok_flap_extension_raw,
                    tok_glideslope_received, tok_glideslope_deviation_raw, tok_left_gear_raw>
    gpws_vars;

// Lamps: one frame, image flags 0x7, failure list (20, 3); the face has none.
extern Element* const gpws_next[2][2];
constexpr Element lamp_row(int32_t bitmap, Point at, int depth) {
  return head(icon, bitmap, at, &gauge_gpws, 0x7, fail_20_3, children_of(gpws_next, depth));
}

// depth 0: the unit face, both lamp-buttons dark
constinit StaticImageElement gpws_face =
    make_static(8544, {0, 0}, &gauge_gpws, 0x1, nullptr, children_of(gpws_next, 0));
// depth 1: BELOW G/S over INHIBIT, lit amber
constinit IconElement gpws_gs_lamp =
    make_icon(lamp_row(8560, {30, 4}, 1), no_var, 1, gpws_gs_lamp_cb);
// depth 2: TERRAIN, lit red
constinit IconElement gpws_terrain_lamp =
    make_icon(lamp_row(8576, {3, 4}, 2), no_var, 1, gpws_terrain_lamp_cb);

Element* const gpws_next[2][2] = {
    {&gpws_gs_lamp.head, nullptr},
    {&gpws_terrain_lamp.head, nullptr},
};
Element* const gpws_elements[] = {&gpws_face.head, nullptr};

constinit MouseRect gpws_rects[] = {
    rect_parent(),
    button(1, 3, 25, 23, gpws_terrain_click),      // over the TERRAIN lamp
    button(29, 3, 25, 23, gpws_gs_inhibit_click),  // over the BELOW G/S lamp
    rect_end_parent(),
    rect_end(),
};

constexpr const char* gpws_element_names[] = {"face", "below_gs_lamp", "terrain_lamp"};
constexpr const char* gpws_rect_names[] = {"terrain", "below_gs_inhibit"};

}  // namespace

constinit GaugeHeader gauge_gpws =
    gauge_header("GPWS", gpws_elements, 56, gpws_rects, gpws_callback);
constinit GaugeNames gauge_gpws_names =
    gauge_names(gauge_gpws, gpws_element_names, gpws_rect_names);

// Element callbacks.

double KV_CALL gpws_terrain_lamp_cb(Element*) {
  return lit(has_avionics_power() &&
             (gpws_test_phase == 1.0 || gpws_warning_lamp == 1 ||
              (gpws_test_phase == 2.0 && gpws_test_terrain_lamp == 1)));
}

double KV_CALL gpws_gs_lamp_cb(Element*) {
  return lit(has_avionics_power() && (gpws_test_phase != 0.0 || gpws_gs_alert == 1));
}

// Mouse functions. A click sees the glide-slope alert as the last update left it.

int32_t KV_CALL gpws_terrain_click(const Point*, uint32_t) {
  if (gpws_gs_alert == 1) return 1;
  gpws_test_gs_voiced = 0;
  gpws_test_pullup_voiced = 0;
  if (gpws_test_running == 0.0) {
    gpws_test_running = 1.0;
    gpws_test_start_ms = static_cast<double>(platform_clock_ms());
  } else {
    gpws_test_running = 0.0;
    gpws_test_phase = 0.0;
    gpws_test_terrain_lamp = 0;
  }
  return 1;
}

int32_t KV_CALL gpws_gs_inhibit_click(const Point*, uint32_t) {
  if (gpws_gs_alert == 1) gpws_gs_inhibited = 1;
  return 1;
}

// Pre-update steps, in the order gpws_callback runs them.

namespace {

constexpr int32_t callout_level = 85;

// ---- the self-test ----

// What an update inside each window of the test does: the lamp phase, the
// TERRAIN lamp of phase 2 (or left as it is) and the call made once in it.
enum class TestCall { none, glide_slope_once, pullup_once, pullup_again };
constexpr int32_t keep_lamp = -1;
struct TestWindow {
  uint32_t until_ms;  // the window ends at this elapsed time, exclusive
  double phase;
  int32_t terrain_lamp;
  TestCall call;
};
constexpr TestWindow test_windows[] = {
    {1000, 1.0, keep_lamp, TestCall::glide_slope_once},
    {2000, 2.0, 0, TestCall::none},
    {3500, 2.0, 1, TestCall::pullup_once},
    {4000, 2.0, 0, TestCall::pullup_again},  // clears the once-flag for the next window
    {5500, 2.0, 1, TestCall::pullup_once},
    {6000, 2.0, 0, TestCall::pullup_again},
    {7500, 2.0, 1, TestCall::pullup_once},
};

// The once-flag is set on entering the window whether or not the avionics
// are powered, so power back in mid-window brings no call in it.
void call_once(int32_t& voiced, Voice* v) {
  if (voiced == 1) return;
  voiced = 1;
  if (has_avionics_power()) voice_play(v, callout_level, 0);
}

void end_test() {
  gpws_test_phase = 0.0;
  gpws_test_terrain_lamp = 0;
  gpws_test_running = 0.0;
  gpws_test_gs_voiced = 0;
  gpws_test_pullup_voiced = 0;
}

// The elapsed time is the unsigned difference of two clock readings, so a
// test spanning the wrap of the clock runs its windows and ends.
void gpws_update_test() {
  if (gpws_test_running == 0.0) return;
  const uint32_t elapsed_ms = clock_elapsed_ms(platform_clock_ms(), gpws_test_start_ms);
  for (const TestWindow& w : test_windows) {
    if (elapsed_ms >= w.until_ms) continue;
    gpws_test_phase = w.phase;
    if (w.terrain_lamp != keep_lamp) gpws_test_terrain_lamp = w.terrain_lamp;
    switch (w.call) {
      case TestCall::none: break;
      case TestCall::glide_slope_once: call_once(gpws_test_gs_voiced, voice_glide_slope); break;
      case TestCall::pullup_once: call_once(gpws_test_pullup_voiced, voice_pullup); break;
      case TestCall::pullup_again: gpws_test_pullup_voiced = 0; break;
    }
    return;
  }
  end_test();
}

// ---- the warning modes ----

// Modes in priority order, each with its call-out.
enum Mode { pull_up, too_low_terrain, too_low_gear, too_low_flap, sink_rate, glide_slope, modes };
Voice* const* const mode_voice[modes] = {
    &voice_pullup,     &voice_too_low_terrain, &voice_too_low_gear,
    &voice_too_low_flap, &voice_sink_rate,     &voice_glide_slope,
};

struct Inputs {
  double ra_ft, vs_fpm, ias_kt, flap_raw, gear_raw, gs_dev_raw;
  bool gs_received;
};
constexpr double fpm_per_vs_unit = 0.76884375;

Inputs read_inputs() {
  return {radio_altitude_ft,
          gpws_vars.value<tok_vertical_speed_raw>() * fpm_per_vs_unit,
          gpws_vars.value<tok_indicated_airspeed_kt>(),
          gpws_vars.value<tok_flap_extension_raw>(),
          gpws_vars.value<tok_left_gear_raw>(),
          gpws_vars.value<tok_glideslope_deviation_raw>(),
          gpws_vars.is_set<tok_glideslope_received>()};
}

constexpr double flaps_landing_raw = 8000;  // below it the flaps are short of landing
constexpr double gear_down_raw = 16380;     // above it down, below it not down

// Below the glide slope: between 150 ft and 1000 ft with the signal; from 50 ft
// to 150 ft without it, the limit widening from -100 to -190.
bool glide_slope_mode(const Inputs& in) {
  if (in.ra_ft > 150 && in.ra_ft < 1000) return in.gs_received && in.gs_dev_raw < -100;
  if (in.ra_ft >= 50 && in.ra_ft <= 150) return in.gs_dev_raw < -100 - 0.9 * (150 - in.ra_ft);
  return false;
}

// Worked out only while descending.
void too_low_modes(const Inputs& in, bool (&active)[modes]) {
  if (in.ra_ft >= 245 && in.ra_ft <= 1000) {
    // The floor is 245 ft at 160 kt and rises to 1001 ft at 250 kt.
    active[too_low_terrain] = in.ias_kt > 250 || in.ra_ft < (in.ias_kt - 160) * 8.4 + 245;
  } else if (in.ra_ft >= 30 && in.ra_ft < 245) {
    if (in.ias_kt >= 160)
      active[too_low_terrain] = true;
    else
      active[too_low_flap] = in.flap_raw < flaps_landing_raw && in.gear_raw > gear_down_raw;
  }
  if (in.ra_ft >= 50 && in.ra_ft < 500)
    active[too_low_gear] = in.ias_kt <= 190 && in.gear_raw < gear_down_raw;
}

// Pull-up: exactly one band for a given radio altitude, each above its lower
// end and up to its upper end, with a floor and a line in RA (ft/min).
struct PullUpBand {
  double above_ft, to_ft;
  double floor_fpm;
  double line_at_0_fpm, line_fpm_per_ft;
};
constexpr PullUpBand pull_up_bands[] = {
    {1650, 2450, -9800, 3365, -5.375},
    {1219, 1650, -5500, 3365, -5.375},
    {30, 1219, -3300, -1968, -1.093},
};

bool pull_up_mode(const Inputs& in) {
  for (const PullUpBand& b : pull_up_bands)
    if (in.ra_ft > b.above_ft && in.ra_ft <= b.to_ft)
      return in.vs_fpm < b.floor_fpm || in.vs_fpm < b.line_at_0_fpm + b.line_fpm_per_ft * in.ra_ft;
  return false;
}

bool sink_rate_mode(const Inputs& in) {
  return in.ra_ft >= 50 && in.ra_ft <= 2450 &&
         (in.vs_fpm < -5100 || in.vs_fpm < -1.708 * in.ra_ft - 915);
}

// The flash phase is on in the second half of every two seconds of the clock.
constexpr uint32_t flash_period_ms = 2000, flash_on_after_ms = 1000;

void gpws_update_modes() {
  gpws_gs_alert = 0;
  gpws_warning_lamp = 0;
  bool active[modes] = {};
  const bool flash_on = platform_clock_ms() % flash_period_ms > flash_on_after_ms;
  const Inputs in = read_inputs();

  if (gpws_gs_inhibited == 0 && glide_slope_mode(in)) {
    active[glide_slope] = true;
    gpws_gs_alert = 1;
  }
  if (in.vs_fpm < 0) too_low_modes(in, active);
  active[pull_up] = pull_up_mode(in);
  active[sink_rate] = sink_rate_mode(in);

  for (Mode m : {pull_up, too_low_terrain, too_low_gear, too_low_flap, sink_rate})
    if (active[m] && flash_on) gpws_warning_lamp = 1;

  // One call-out per update, the highest active mode's; the one before is not
  // stopped.
  if (!has_avionics_power()) return;
  for (int m = 0; m < modes; ++m) {
    if (active[m]) {
      voice_play(*mode_voice[m], callout_level, 0);
      return;
    }
  }
}

}  // namespace

void KV_CALL gpws_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (!gauge_variables(gpws_vars, service)) return;
  gpws_update_test();
  gpws_update_modes();
}
