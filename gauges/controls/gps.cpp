// GPS: the NAV/GPS annunciator, 33 by 33 (bitmap 13568: the unlit legends NAV
// and GPS). The lit legend follows the host's navigation source: NAV in cyan
// at 0, GPS in magenta at 1, none for any other value. Its one rectangle has
// the host send key event 0x10347, which switches the source. No gauge
// callback.
#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "gauges/controls/controls.h"

namespace {

extern Element* const gps_next[1][2];

// depth 0: unlit legends
constinit StaticImageElement gps_legends =
    make_static(13568, {0, 0}, &gauge_gps, 0x3, nullptr, children_of(gps_next, 0));
// depth 1: frame 0 NAV lit, frame 1 GPS lit
constinit IconElement gps_source = make_icon(head(icon, 13584, {0, 0}, &gauge_gps, 0x7, nullptr),
                                             var(tok_nav_source_gps), 2, gps_mode_cb);

Element* const gps_next[1][2] = {{&gps_source.head}};
Element* const gps_elements[] = {&gps_legends.head, nullptr};

constinit MouseRect gps_rects[] = {
    rect_parent(),
    button(0, 0, 32, 32, key_nav_source_toggle),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* gps_element_names[] = {"legends", "source"};
constexpr const char* gps_rect_names[] = {"source"};

}  // namespace

constinit GaugeHeader gauge_gps = gauge_header("GPS", gps_elements, 32, gps_rects, nullptr);
constinit GaugeNames gauge_gps_names = gauge_names(gauge_gps, gps_element_names, gps_rect_names);

double KV_CALL gps_mode_cb(Element* e) {
  const double v = as<IconElement>(e).var.current;
  if (v == 0.0) return 0.0;  // NAV
  if (v == 1.0) return 1.0;  // GPS
  return -1.0;
}
