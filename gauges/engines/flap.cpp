// FLAP: the flap position dial, 105 by 105 (bitmap 12560), with detents 0, 7,
// 15, 20 and 35; the needle shows tenths of a degree under the FLAPS cover.
// The left and right halves have the host send the flap events, the same as
// the power quadrant's flap handle. No gauge callback.
#include "frame/key_events.h"
#include "frame/names.h"
#include "frame/tokens.h"
#include "gauges/engines/engine_dials.h"

namespace {

constexpr uint32_t flags_dial = 0x4001;
constexpr uint32_t flags_needle = 0x4003;
constexpr uint32_t largest_turn_deg = 6;

constinit auto flap_position_table = needle_table(flap_position_scale);

extern Element* const flap_next[2][2];

// depth 0: dial with the detent marks 0, 7, 15, 20 and 35
constinit StaticImageElement flap_dial =
    make_static(12560, {0, 0}, &gauge_flap, flags_dial, fail_20_2_2_1, children_of(flap_next, 0));
// depth 1: needle, flap position in tenths of a degree
constinit NeedleElement flap_needle =
    make_needle(head(needle, 12576, {52, 52}, &gauge_flap, flags_needle, fail_20_2_2_1,
                     children_of(flap_next, 1), {5, 6}),
                var(tok_flap_position_raw), flap_position_table, largest_turn_deg, flap_needle_cb);
// depth 2: cover with the legend FLAPS and a wing section
constinit StaticImageElement flap_cover = make_static(12592, {0, 0}, &gauge_flap, flags_dial, nullptr);

Element* const flap_next[2][2] = {{&flap_needle.head, nullptr}, {&flap_cover.head, nullptr}};
Element* const flap_elements[] = {&flap_dial.head, nullptr};

constinit MouseRect flap_rects[] = {
    rect_parent(),
    rect_key(15, 16, 37, 78, dec, mouse_button, key_flaps_retract_step),  // left half
    rect_key(53, 16, 37, 78, inc, mouse_button, key_flaps_extend_step),   // right half
    rect_end_parent(),
    rect_end(),
};

constexpr const char* flap_element_names[] = {"dial", "needle", "cover"};
constexpr const char* flap_rect_names[] = {"flaps_up", "flaps_down"};

// Flap position: 16384 is 35 degrees, 350 tenths.
constexpr double tenths_per_raw = 0.0213623046875;

}  // namespace

constinit GaugeHeader gauge_flap = gauge_header("FLAP", flap_elements, 104, flap_rects, nullptr);
constinit GaugeNames gauge_flap_names = gauge_names(gauge_flap, flap_element_names, flap_rect_names);

double KV_CALL flap_needle_cb(Element* e) {
  return held_within(as<NeedleElement>(e).var.current * tenths_per_raw, 0.0, 350.0);
}
