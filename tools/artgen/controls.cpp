// Backgrounds of the control panels: radio panel, power quadrant, the small
// panels and the light switches' backing.
#include <algorithm>
#include <string>

#include "gauges/scales.h"
#include "tools/artgen/draw.h"

namespace {
using namespace art;

// ---- PWR geometry, gauge pixels ----
// Power levers: slot centres of engine 1 and engine 2, the knob's height at
// idle (host value 0), and the pixels it rises at 16384 (the sliders' y
// scale). The sliders stand at (2,115) and (110,115).
constexpr double power_lever_x[2] = {95, 158};
constexpr double power_knob_idle_y = 146;
constexpr double power_lever_travel_px = -pwr_power_lever_y_scale * 16384;
constexpr double power_slider_x[2] = {2, 110}, power_slider_y = 115;
// Condition levers: slot centres of engine 1 and engine 2, and the knob's
// height in each frame: FUEL OFF, START, the top. The icons stand at (226,2)
// and (300,2).
constexpr double cond_lever_x[2] = {260, 322};
constexpr double cond_knob_y[3] = {276, 150, 24};
constexpr double cond_icon_x[2] = {226, 300}, cond_icon_y = 2;
// Flap handle: slot centre and the knob's height at each detent 0, 7, 15, 20
// and 35 (frames 0 to 4); the icon stands at (386,138).
constexpr double flap_handle_x = 397;
constexpr double flap_knob_y[5] = {170, 196, 222, 244, 280};
constexpr double flap_icon_x = 386, flap_icon_y = 138;

void label(Canvas& c, double x, double y, const char* s, double size = 6,
           Align align = Align::centre) {
  text(c, x, y, s, Font::sans_bold, size, legend_white, align);
}

// RDO, top to bottom: CRS1, HDG, CRS2 knobs; the DN/UP wheel beside the L/R
// knob; AP XFR, YD and AP; TCAS and ATC controls; ADF and COM displays.
void draw_rdo(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  // Course and heading knobs.
  knob(c, 34, 40, 16);
  label(c, 34, 12, "CRS 1");
  knob(c, 127, 36, 21);
  label(c, 127, 8, "HDG");
  knob(c, 220, 40, 16);
  label(c, 220, 12, "CRS 2");
  // The pitch wheel, marked DN above and UP below.
  rounded_rect(c, 50, 78, 32, 62, 6, {24, 25, 27});
  for (int i = 0; i < 12; ++i) line(c, 53, 82 + i * 5, 79, 82 + i * 5, {90, 92, 96}, 2);
  label(c, 40, 84, "DN");
  label(c, 40, 134, "UP");
  // The L/R knob and the AP XFR button.
  knob(c, 118, 94, 10);
  label(c, 104, 82, "L", 6);
  label(c, 132, 82, "R", 6);
  rounded_rect(c, 106, 118, 24, 16, 3, {30, 31, 33});
  label(c, 118, 126, "AP XFR", 4.8);
  // Captions of the YD and AP engage switches (the icon draws the switches).
  label(c, 166, 150, "YD");
  label(c, 211, 150, "AP");
  label(c, 188, 70, "ENGAGE", 5.5);
  // TCAS control.
  section(c, 8, 160, 112, 124, "TCAS");
  selector(c, 56, 214, 15, 0);
  label(c, 30, 192, "STBY", 5.5);
  label(c, 56, 186, "AUTO", 5.5);
  label(c, 86, 192, "TA ONLY", 5.5);
  rounded_rect(c, 63, 260, 18, 20, 3, {30, 31, 33});
  rounded_rect(c, 65, 262, 14, 16, 2, {120, 122, 126});
  label(c, 44, 270, "TEST", 5.5);
  // ATC transponder control with its code display.
  section(c, 128, 160, 118, 124, "ATC");
  window(c, 140, 175, 60, 30);
  selector(c, 164, 246, 13, 0);
  label(c, 142, 226, "STBY", 5.5);
  label(c, 164, 226, "ON", 5.5);
  label(c, 186, 226, "ALT", 5.5);
  rounded_rect(c, 208, 176, 30, 16, 3, {30, 31, 33});
  label(c, 223, 184, "IDENT", 5);
  rounded_rect(c, 208, 238, 30, 16, 3, {30, 31, 33});
  label(c, 223, 246, "TEST", 5);
  // ADF and COM, each with its frequency display.
  section(c, 8, 288, 112, 48, "ADF");
  window(c, 26, 298, 74, 30);  // the ADF strings: 26..78 and the tenths 75..100
  section(c, 128, 288, 118, 48, "COM");
  window(c, 134, 298, 78, 30);
}

// PWR, left to right: gust lock, power levers (FLT IDL, GND IDLE, REV), FI
// STOP OVRD, condition levers (T/N MAX ... FUEL OFF), flap scale, friction.
// The marks stand where the lever pictures put their knobs: a power lever's
// knob rests on FLT IDL at host value 0 and rises 120 pixels to MAX; each
// condition lever frame and each flap detent has its own knob height.
void draw_pwr(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  // Gust lock.
  rounded_rect(c, 14, 196, 30, 80, 4, {30, 31, 33});
  rect(c, 26, 206, 6, 50, {150, 152, 156});
  circle(c, 29, 206, 6, red);
  label(c, 29, 284, "GUST LOCK", 5.5);
  // Power lever slots.
  for (double x : {power_lever_x[0], power_lever_x[1]})
    rounded_rect(c, x - 5, 12, 10, 250, 5, {16, 17, 18});
  struct Mark {
    double y;
    const char* s;
  };
  const double idle_y = power_knob_idle_y, max_y = idle_y - power_lever_travel_px;
  for (Mark m : {Mark{max_y, "MAX"}, {idle_y, "FLT IDL"}, {idle_y + 30, "GND IDLE"},
                 {idle_y + 90, "REV"}}) {
    line(c, 103, m.y, 150, m.y, legend_white, 1);
    label(c, 126.5, m.y + 6, m.s, 5.5);
  }
  label(c, 126.5, 272, "POWER", 6);
  // FI STOP OVRD pull knob.
  circle(c, 200, 246, 9, {24, 25, 27});
  circle(c, 200, 246, 7, {200, 160, 40});
  label(c, 200, 226, "FI STOP", 5);
  label(c, 200, 232, "OVRD", 5);
  // Condition lever slots and their marks.
  for (double x : {cond_lever_x[0], cond_lever_x[1]})
    rounded_rect(c, x - 5, 12, 10, 280, 5, {16, 17, 18});
  for (Mark m : {Mark{cond_knob_y[2], "T/N MAX"}, {84, "MIN UNF"}, {cond_knob_y[1], "START"},
                 {214, "FEATHER"}, {cond_knob_y[0], "FUEL OFF"}}) {
    line(c, 247, m.y, 335, m.y, legend_white, 1);
    label(c, 244, m.y, m.s, 5, Align::right);
  }
  label(c, 291, 6, "CONDITION", 5.5);
  // Flap scale beside the flap handle.
  rounded_rect(c, flap_handle_x - 5, 150, 10, 140, 5, {16, 17, 18});
  for (int i = 0; i < 5; ++i) {
    line(c, 410, flap_knob_y[i], 422, flap_knob_y[i], legend_white, 1);
    label(c, 430, flap_knob_y[i], std::to_string(int(pwr_flap_detents_deg[i])).c_str(), 6.5);
  }
  label(c, 410, 140, "FLAPS", 6);
  // Friction levers.
  for (double x : {414.0, 438.0}) {
    rounded_rect(c, x - 4, 20, 8, 90, 4, {16, 17, 18});
    rounded_rect(c, x - 6, 60, 12, 18, 3, {120, 122, 126});
  }
  label(c, 426, 118, "FRICTION", 5);
}

// OHB: a 25 by 25 button face with a small dial symbol.
void draw_ohb(Canvas& c) {
  fill(c, panel_grey);
  rounded_rect(c, 1, 1, 23, 23, 3, {30, 31, 33});
  rounded_rect(c, 3, 3, 19, 19, 2, {70, 73, 77});
  ring(c, 12.5, 12.5, 6, legend_white, 1.2);
  line(c, 12.5, 12.5, 15.5, 8.5, legend_white, 1.2);
}

// DHL: the DH legend over an unlit lamp.
void draw_dhl(Canvas& c) {
  fill(c, {20, 20, 22});
  lamp(c, 1, 1, c.width() - 2, c.height() - 2, "DH", amber, false, 9);
}

// VGEAR: the unlit legends NOSE, LEFT and RIGHT at their lamps.
void draw_vgear(Canvas& c) {
  fill(c, panel_grey);
  lamp(c, 20, 2, 33, 13, "NOSE", green, false, 5.5);
  lamp(c, 4, 15, 33, 13, "LEFT", green, false, 5.5);
  lamp(c, 37, 15, 33, 13, "RIGHT", green, false, 5.5);
}

// GPS: the unlit legends NAV above and GPS below.
void draw_gps(Canvas& c) {
  fill(c, {20, 20, 22});
  lamp(c, 1, 1, 31, 15, "NAV", cyan, false, 7);
  lamp(c, 1, 17, 31, 15, "GPS", magenta, false, 7);
}

// The light switches' backing: black behind the toggle.
void draw_light_backing(Canvas& c) {
  fill(c, dial_black);
  label(c, 32.5, 4, "ON", 5);
  label(c, 32.5, 88, "OFF", 5);
}

// ---- pictures over the backgrounds, all keyed ----

// A power lever: a T-handle on its shaft, knob centre (kx, ky) in the bitmap.
void power_lever(Canvas& c, double kx, double ky, const char* number) {
  rect(c, kx - 3, ky, 6, c.height() - ky, {120, 122, 126});
  rect(c, kx - 1, ky, 2, c.height() - ky, {170, 172, 176});
  rounded_rect(c, kx - 18, ky - 8, 36, 16, 4, {26, 27, 29});
  rounded_rect(c, kx - 16, ky - 6, 32, 5, 2, {70, 72, 76});
  text(c, kx, ky + 3, number, Font::sans_bold, 6, legend_white);
}
void power_lever_1(Canvas& c) {
  power_lever(c, power_lever_x[0] - power_slider_x[0], power_knob_idle_y - power_slider_y, "1");
}
void power_lever_2(Canvas& c) {
  power_lever(c, power_lever_x[1] - power_slider_x[1], power_knob_idle_y - power_slider_y, "2");
}

// A condition lever of one engine in one frame: a cream knob with grip lines on
// a short shaft stub.
void cond_lever(Canvas& c, int engine, int frame) {
  const double kx = cond_lever_x[engine] - cond_icon_x[engine];
  const double ky = cond_knob_y[frame] - cond_icon_y;
  const double stub_to = std::min(ky + 22, double(c.height()));
  rect(c, kx - 2.5, ky, 5, stub_to - ky, {120, 122, 126});
  rounded_rect(c, kx - 15, ky - 7, 30, 14, 3, {120, 114, 96});
  rounded_rect(c, kx - 14, ky - 6, 28, 12, 3, {222, 214, 186});
  for (double dx : {-8.0, -4.0, 0.0, 4.0, 8.0}) line(c, kx + dx, ky - 4, kx + dx, ky + 4, {150, 142, 120}, 1);
}

// The flap handle at one detent: a white airfoil-shaped knob on its shaft stub.
void flap_handle(Canvas& c, int frame) {
  const double kx = flap_handle_x - flap_icon_x, ky = flap_knob_y[frame] - flap_icon_y;
  rect(c, kx - 2, ky, 4, std::min(16.0, c.height() - ky), {120, 122, 126});
  polygon(c, {kx - 10, ky + 2, kx - 6, ky - 6, kx + 9, ky - 4, kx + 10, ky + 2, kx + 6, ky + 6,
              kx - 8, ky + 6},
          {236, 236, 230});
  line(c, kx - 9, ky + 1, kx + 9, ky + 1, {90, 92, 96}, 1);
}

// The YD and AP engage switches, YD left in 0..30, AP right in 43..78.
void engage_switches(Canvas& c, bool yd_up, bool ap_up) {
  switch_frame(c, 0, 0, 30, 70, yd_up);
  switch_frame(c, 43, 0, 35, 70, ap_up);
}

// The light toggles: frame 0 on (bat up), frame 1 off.
void plain_toggle(Canvas& c, bool on) { switch_frame(c, 8, 6, 49, 80, on); }

// The landing lights' toggle: three bats joined by a bar across their tips.
void three_knob_toggle(Canvas& c, bool on) {
  const double cy = 46, tip = on ? cy - 30 : cy + 30;
  for (double cx : {14.0, 32.5, 51.0}) {
    circle(c, cx, cy, 8, {150, 152, 156});
    circle(c, cx, cy, 5.5, {90, 92, 96});
    polygon(c, {cx - 1.6, cy, cx - 2.6, tip, cx + 2.6, tip, cx + 1.6, cy}, {210, 211, 214});
  }
  rounded_rect(c, 8, tip - 4, 49, 8, 3, {120, 122, 126});
  rounded_rect(c, 9, tip - 3, 47, 3, 1.5, {236, 236, 238});
}

void lit_lamp(Canvas& c, double x, double y, double w, double h, const char* caption, Rgb colour,
              double size) {
  lamp(c, x, y, w, h, caption, colour, true, size);
}

const Register controls{{
    {12640, 254, 340, draw_rdo, "RDO background: knobs, wheel, engage switches, TCAS, ATC, ADF, COM"},
    {12800, 456, 300, draw_pwr, "PWR background: the quadrant with its lever slots and marks"},
    {12912, 25, 25, draw_ohb, "OHB background: button face with a small dial symbol"},
    {12928, 23, 23, draw_dhl, "DHL background: DH legend over an unlit lamp"},
    {13056, 73, 30, draw_vgear, "VGEAR background: unlit NOSE, LEFT and RIGHT"},
    {13568, 33, 33, draw_gps, "GPS background: unlit NAV and GPS"},
    {13648, 65, 92, draw_light_backing, "LDG/TAXI/NAVL/BEC/STR background: black backing"},

    // RDO: the YD and AP engage switches.
    {12656, 78, 70, [](Canvas& c) { engage_switches(c, false, false); }, "RDO YD and AP switches, both down", keyed},
    {12657, 78, 70, [](Canvas& c) { engage_switches(c, false, true); }, "RDO YD and AP switches, AP up", keyed},
    {12658, 78, 70, [](Canvas& c) { engage_switches(c, true, false); }, "RDO YD and AP switches, YD up", keyed},
    {12659, 78, 70, [](Canvas& c) { engage_switches(c, true, true); }, "RDO YD and AP switches, both up", keyed},

    // PWR: condition levers (engine 2 first), power levers, flap handle.
    {12816, 60, 296, [](Canvas& c) { cond_lever(c, 1, 0); }, "PWR engine 2 condition lever at FUEL OFF", keyed},
    {12817, 60, 296, [](Canvas& c) { cond_lever(c, 1, 1); }, "PWR engine 2 condition lever at START", keyed},
    {12818, 60, 296, [](Canvas& c) { cond_lever(c, 1, 2); }, "PWR engine 2 condition lever at the top", keyed},
    {12832, 60, 296, [](Canvas& c) { cond_lever(c, 0, 0); }, "PWR engine 1 condition lever at FUEL OFF", keyed},
    {12833, 60, 296, [](Canvas& c) { cond_lever(c, 0, 1); }, "PWR engine 1 condition lever at START", keyed},
    {12834, 60, 296, [](Canvas& c) { cond_lever(c, 0, 2); }, "PWR engine 1 condition lever at the top", keyed},
    {12880, 100, 100, power_lever_2, "PWR engine 2 power lever", keyed},
    {12896, 120, 100, power_lever_1, "PWR engine 1 power lever", keyed},
    {13824, 22, 160, [](Canvas& c) { flap_handle(c, 0); }, "PWR flap handle at 0", keyed},
    {13825, 22, 160, [](Canvas& c) { flap_handle(c, 1); }, "PWR flap handle at 7", keyed},
    {13826, 22, 160, [](Canvas& c) { flap_handle(c, 2); }, "PWR flap handle at 15", keyed},
    {13827, 22, 160, [](Canvas& c) { flap_handle(c, 3); }, "PWR flap handle at 20", keyed},
    {13828, 22, 160, [](Canvas& c) { flap_handle(c, 4); }, "PWR flap handle at 35", keyed},

    // Small panels' lit lamps.
    {12944, 23, 23, [](Canvas& c) { lit_lamp(c, 1, 1, 21, 21, "DH", amber, 9); }, "DHL lamp, lit amber", keyed},
    {13072, 33, 13, [](Canvas& c) { lit_lamp(c, 0, 0, 33, 13, "LEFT", green, 5.5); }, "VGEAR LEFT lamp, lit green", keyed},
    {13088, 33, 13, [](Canvas& c) { lit_lamp(c, 0, 0, 33, 13, "NOSE", green, 5.5); }, "VGEAR NOSE lamp, lit green", keyed},
    {13104, 33, 13, [](Canvas& c) { lit_lamp(c, 0, 0, 33, 13, "RIGHT", green, 5.5); }, "VGEAR RIGHT lamp, lit green", keyed},
    {13584, 33, 33, [](Canvas& c) { lit_lamp(c, 1, 1, 31, 15, "NAV", cyan, 7); }, "GPS annunciator, NAV lit cyan", keyed},
    {13585, 33, 33, [](Canvas& c) { lit_lamp(c, 1, 17, 31, 15, "GPS", magenta, 7); }, "GPS annunciator, GPS lit magenta", keyed},

    // The light switches: frame 0 on, frame 1 off.
    {13664, 65, 92, [](Canvas& c) { three_knob_toggle(c, true); }, "LDG toggle with a three-knob bar, on", keyed},
    {13665, 65, 92, [](Canvas& c) { three_knob_toggle(c, false); }, "LDG toggle with a three-knob bar, off", keyed},
    {13680, 65, 92, [](Canvas& c) { plain_toggle(c, true); }, "TAXI/NAVL/BEC/STR plain toggle, on", keyed},
    {13681, 65, 92, [](Canvas& c) { plain_toggle(c, false); }, "TAXI/NAVL/BEC/STR plain toggle, off", keyed},
}};

}  // namespace
