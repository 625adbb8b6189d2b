// RDO: the radio and autopilot control panel, 254 by 340 (bitmap 12640). It
// turns the host's packed-decimal radio values into the ADF, COM and
// transponder readouts, shows the YD and AP engage switches, and hands every
// click to the host as a key event, save TCAS TEST, which starts the traffic
// display's self-test as the display's own clickspot does. The four readouts
// go blank without avionics power; the engage switches still follow the host.
// The gauge callback keeps the autopilot and yaw damper variables.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "frame/numeric.h"
#include "gauges/alerting/alerting.h"
#include "gauges/controls/controls.h"
#include "gauges/panels/panels.h"

namespace {

constinit HostSlots<tok_autopilot_engaged, tok_yaw_damper_engaged> rdo_vars;

// The four readouts: "Quartz", red on dark grey, one line centred both ways.
constexpr TextStyle readout(int32_t box_w, uint32_t char_count) {
  return {box_w, 30, 0x003E7CFF, 0x002F2F2F, 0x0000FFFF, "Quartz", char_count};
}
constexpr double unpowered_answer = 999;

extern Element* const rdo_next[5][2];
constexpr Element string_row(Point at, int depth, uint32_t image_flags,
                             const FailureRecord* failures) {
  return head(string, -1, at, &gauge_rdo, image_flags, failures, children_of(rdo_next, depth));
}
constexpr StringElement readout_row(Point at, int depth, uint32_t image_flags,
                                    const FailureRecord* failures, uint32_t token, TextStyle style,
                                    ElementCallback cb) {
  return make_string(string_row(at, depth, image_flags, failures), var(token), no_var, no_var,
                     style, cb);
}

// depth 0: panel
constinit StaticImageElement rdo_panel =
    make_static(12640, {0, 0}, &gauge_rdo, 0x1, nullptr, children_of(rdo_next, 0));
// depth 1: ADF tenths digit with its decimal point
constinit StringElement rdo_adf_tenths = readout_row(
    {75, 298}, 1, 0x4002, fail_20_3, tok_adf_tenths_bcd, readout(25, 2), rdo_tenths_cb);
// depth 2: ADF whole digits
constinit StringElement rdo_adf = readout_row({26, 298}, 2, 0x6, fail_20_1_21_1_5_1,
                                              tok_adf_khz_bcd, readout(52, 4), rdo_bcd4_cb);
// depth 3: COM frequency
constinit StringElement rdo_com = readout_row({134, 298}, 3, 0x6, fail_20_3, tok_com_mhz_bcd,
                                              readout(78, 6), gs_frequency_cb);
// depth 4: transponder code
constinit StringElement rdo_xpdr = readout_row({140, 175}, 4, 0x6, fail_20_3,
                                               tok_transponder_code_bcd, readout(60, 4),
                                               rdo_bcd4_cb);
// depth 5: YD and AP switches: 0 both down, 1 AP up, 2 YD up, 3 both up
constinit IconElement rdo_ap_yd = make_icon(
    head(icon, 12656, {151, 75}, &gauge_rdo, 0x3, nullptr), no_var, 4, rdo_ap_yd_cb);

Element* const rdo_next[5][2] = {
    {&rdo_adf_tenths.head}, {&rdo_adf.head}, {&rdo_com.head}, {&rdo_xpdr.head}, {&rdo_ap_yd.head},
};
Element* const rdo_elements[] = {&rdo_panel.head, nullptr};

// Every digit and knob half steps with cursor 1 or 2 and mouse flags
// 0x20200000; the switches and TCAS TEST are buttons.
constinit MouseRect rdo_rects[] = {
    rect_parent(),
    step(26, 295, 26, 35, inc, key_adf_hundreds_inc),       // ADF, first two digits
    step(53, 295, 13, 35, inc, key_adf_tens_inc),           // ADF, third digit
    step(67, 295, 13, 35, inc, key_adf_units_inc),          // ADF, fourth digit
    step(81, 295, 26, 35, inc, key_adf_tenths_inc),         // ADF, tenths digit
    step(134, 295, 26, 35, dec, key_com_mhz_dec),           // COM, whole MHz, left half
    step(161, 295, 26, 35, inc, key_com_mhz_inc),           // COM, whole MHz, right half
    step(188, 295, 13, 35, dec, key_com_fraction_dec),      // COM, left fraction digit
    step(201, 295, 13, 35, inc, key_com_fraction_inc),      // COM, right fraction digit
    step(140, 170, 16, 35, inc, key_transponder_digit1_inc),  // transponder, first digit
    step(157, 170, 15, 35, inc, key_transponder_digit2_inc),  // second digit
    step(173, 170, 15, 35, inc, key_transponder_digit3_inc),  // third digit
    step(189, 170, 16, 35, inc, key_transponder_digit4_inc),  // fourth digit
    button(63, 260, 18, 20, tcas_test_click),               // TCAS TEST
    button(194, 75, 35, 70, key_autopilot_engage),          // AP engage switch
    button(151, 75, 30, 70, key_yaw_damper_engage),         // YD engage switch
    step(100, 11, 27, 50, dec, key_heading_bug_dec),        // HDG knob, left half
    step(128, 11, 27, 50, inc, key_heading_bug_inc),        // HDG knob, right half
    step(31, 76, 70, 32, dec, key_trim_wheel_down),         // wheel, upper half (DN side)
    step(31, 109, 70, 32, inc, key_trim_wheel_up),          // wheel, lower half (UP side)
    step(15, 19, 19, 41, dec, key_nav1_course_dec),         // CRS1 knob, left half
    step(35, 19, 19, 41, inc, key_nav1_course_inc),         // CRS1 knob, right half
    rect_end_parent(),
    rect_end(),
};

constexpr const char* rdo_element_names[] = {"panel", "adf_tenths", "adf", "com", "xpdr", "ap_yd"};
constexpr const char* rdo_rect_names[] = {
    "adf_hundreds", "adf_tens",     "adf_units",    "adf_tenths",   "com_mhz_dec",
    "com_mhz_inc",  "com_frac_dec", "com_frac_inc", "xpdr_digit1",  "xpdr_digit2",
    "xpdr_digit3",  "xpdr_digit4",  "tcas_test",    "ap",           "yd",
    "hdg_dec",      "hdg_inc",      "wheel_dn",     "wheel_up",     "crs1_dec",
    "crs1_inc",
};

// Packed decimal: d0 in bits 0 to 3, d1 in 4 to 7, d2 in 8 to 11, d3 in 12 to 15.
constexpr uint32_t digit(uint32_t bcd, int n) { return (bcd >> (4 * n)) & 0xF; }

}  // namespace

constinit GaugeHeader gauge_rdo = gauge_header("RDO", rdo_elements, 253, rdo_rects, rdo_callback);
constinit GaugeNames gauge_rdo_names = gauge_names(gauge_rdo, rdo_element_names, rdo_rect_names);

// Four digits from the low 16 bits. A packed digit above 9 makes a number of
// five places, which the readout's four characters cut short.
double KV_CALL rdo_bcd4_cb(Element* e) {
  const uint32_t bcd = var_u32(as<StringElement>(e).vars[0]);
  const int n = static_cast<int>(digit(bcd, 3) * 1000 + digit(bcd, 2) * 100 + digit(bcd, 1) * 10 +
                                 digit(bcd, 0));
  if (!has_avionics_power()) {
    write_text(e, "%s", "    ");
    return unpowered_answer;
  }
  write_text(e, "%04d", n);
  return n;
}

// The lowest digit only, after its decimal point.
double KV_CALL rdo_tenths_cb(Element* e) {
  const int d0 = static_cast<int>(digit(var_u32(as<StringElement>(e).vars[0]), 0));
  if (!has_avionics_power()) {
    write_text(e, "%s", "  ");
    return unpowered_answer;
  }
  write_text(e, ".%1d", d0);
  return d0;
}

double KV_CALL rdo_ap_yd_cb(Element*) {
  return (rdo_vars.is_set<tok_autopilot_engaged>() ? 1.0 : 0.0) +
         (rdo_vars.is_set<tok_yaw_damper_engaged>() ? 2.0 : 0.0);
}

void KV_CALL rdo_callback(GaugeHeader*, int32_t service, uint32_t) {
  gauge_variables(rdo_vars, service);
}
