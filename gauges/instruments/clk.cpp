// CLK: the panel clock, 84 by 84 (bitmap 8960): hour and minute hands on the
// host's clock and a long sweep hand that serves as a chronometer, started,
// stopped and reset by the button at the top right. The knob at the lower
// left sends two key events through the host. No power flag. The gauge
// callback keeps the clock's three slots, which the hands read; no logic.
#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/instruments/instruments.h"
#include "gauges/scales.h"

constinit int32_t clk_chrono_state = 0;
constinit double clk_chrono_value = 0.0;

namespace {

constinit HostSlots<tok_clock_hour, tok_clock_minute, tok_clock_second> clk_vars;

constexpr uint32_t largest_turn_deg = 0;  // no limit
constexpr Point dial_centre = {44, 38};
constexpr int32_t chrono_reset = 0, chrono_running = 1, chrono_stopped = 2;

constinit auto clk_hour_table = needle_table(clk_hour_scale);
// Shared by the minute hand and the sweep hand.
constinit auto clk_minute_table = needle_table(clk_minute_scale);

// Every element carries the failure list (20, 1).
extern Element* const clk_next[3][2];
constexpr Element row(ElementKind kind, int32_t bitmap, Point at, int depth, uint32_t flags,
                      Point offset = {0, 0}) {
  return head(kind, bitmap, at, &gauge_clk, flags, fail_20_1, children_of(clk_next, depth), offset);
}

// depth 0: black face, hours 1 to 12, seconds scale 5 to 60, button, knob
constinit StaticImageElement clk_face = {row(static_image, 8960, {0, 0}, 0, 0x4001)};
// depth 1: hour hand
constinit NeedleElement clk_hour_hand =
    make_needle(row(needle, 8976, dial_centre, 1, 0x4003, {2, 2}), no_var, clk_hour_table,
                largest_turn_deg, clk_hour_cb);
// depth 2: minute hand
constinit NeedleElement clk_minute_hand =
    make_needle(row(needle, 8992, dial_centre, 2, 0x4003, {3, 4}), no_var, clk_minute_table,
                largest_turn_deg, clk_minute_cb);
// depth 3: long sweep hand with a counterweight tail
constinit NeedleElement clk_sweep_hand =
    make_needle(row(needle, 9008, dial_centre, 3, 0x4003, {17, 3}), no_var, clk_minute_table,
                largest_turn_deg, clk_chrono_cb);

Element* const clk_next[3][2] = {
    {&clk_hour_hand.head},
    {&clk_minute_hand.head},
    {&clk_sweep_hand.head},
};

Element* const clk_elements[] = {&clk_face.head, nullptr};

constinit MouseRect clk_rects[] = {
    rect_parent(),
    rect_key(0, 63, 8, 16, dec, mouse_button, key_clock_knob_dec),   // knob, left half
    rect_key(10, 63, 8, 16, inc, mouse_button, key_clock_knob_inc),  // knob, right half
    button(65, 6, 11, 10, clk_chrono_click),                         // chronometer button
    rect_end_parent(),
    rect_end(),
};

constexpr const char* clk_element_names[] = {"face", "hour_hand", "minute_hand", "sweep_hand"};
constexpr const char* clk_rect_names[] = {"knob_dec", "knob_inc", "chrono"};

double hour() { return clk_vars.value<tok_clock_hour>(); }
double minute() { return clk_vars.value<tok_clock_minute>(); }
double second() { return clk_vars.value<tok_clock_second>(); }

// Seconds from the chronometer's start, folded into 0 ... 60 once.
double folded(double d) { return d < 0.0 ? d + 60.0 : d; }

}  // namespace

constinit GaugeHeader gauge_clk = gauge_header("CLK", clk_elements, 83, clk_rects, clk_callback);
constinit GaugeNames gauge_clk_names = gauge_names(gauge_clk, clk_element_names, clk_rect_names);

// Element callbacks.

// 0 and 12 both stand at the top; 13:30 reads 1.5.
double KV_CALL clk_hour_cb(Element*) {
  const double h = hour() + minute() / 60.0;
  return h > 12.0 ? h - 12.0 : h;
}

double KV_CALL clk_minute_cb(Element*) { return minute(); }

double KV_CALL clk_chrono_cb(Element*) {
  if (clk_chrono_state == chrono_running) return folded(second() - clk_chrono_value);
  if (clk_chrono_state == chrono_stopped) return folded(clk_chrono_value);
  return 0.0;
}

// Mouse function: reset, running, stopped, reset, one step a click.

int32_t KV_CALL clk_chrono_click(const Point*, uint32_t) {
  if (clk_chrono_state == chrono_reset) {
    clk_chrono_value = second();
    clk_chrono_state = chrono_running;
  } else if (clk_chrono_state == chrono_running) {
    clk_chrono_value = second() - clk_chrono_value;
    clk_chrono_state = chrono_stopped;
  } else {
    clk_chrono_state = chrono_reset;
  }
  return 1;
}

// Gauge callback: the clock's hour, minute and second slots; no logic.

void KV_CALL clk_callback(GaugeHeader*, int32_t service, uint32_t) {
  gauge_variables(clk_vars, service);
}
