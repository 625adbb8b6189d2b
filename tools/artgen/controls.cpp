// Backgrounds of the control panels: radio panel, power quadrant, the small
// panels and the light switches' backing.
#include "tools/artgen/draw.h"

namespace {
using namespace art;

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
  window(c, 26, 298, 81, 30);
  section(c, 128, 288, 118, 48, "COM");
  window(c, 134, 298, 80, 30);
}

// PWR, left to right: gust lock, power levers (FLT IDL, GND IDLE, REV), FI
// STOP OVRD, condition levers (T/N MAX ... FUEL OFF), flap scale, friction.
void draw_pwr(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  // Gust lock.
  rounded_rect(c, 14, 196, 30, 80, 4, {30, 31, 33});
  rect(c, 26, 206, 6, 50, {150, 152, 156});
  circle(c, 29, 206, 6, red);
  label(c, 29, 284, "GUST LOCK", 5.5);
  // Power lever slots; idle lies 120 pixels below full travel.
  for (double x : {95.0, 158.0}) rounded_rect(c, x - 5, 12, 10, 250, 5, {16, 17, 18});
  struct Mark {
    double y;
    const char* s;
  };
  for (Mark m : {Mark{20, "MAX"}, {135, "FLT IDL"}, {170, "GND IDLE"}, {235, "REV"}}) {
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
  for (double x : {260.0, 322.0}) rounded_rect(c, x - 5, 12, 10, 280, 5, {16, 17, 18});
  for (Mark m : {Mark{24, "T/N MAX"}, {84, "MIN UNF"}, {150, "START"}, {214, "FEATHER"},
                 {276, "FUEL OFF"}}) {
    line(c, 247, m.y, 335, m.y, legend_white, 1);
    label(c, 244, m.y, m.s, 5, Align::right);
  }
  label(c, 291, 6, "CONDITION", 5.5);
  // Flap scale beside the flap handle.
  rounded_rect(c, 392, 150, 10, 140, 5, {16, 17, 18});
  for (Mark m : {Mark{170, "0"}, {196, "7"}, {222, "15"}, {244, "20"}, {280, "35"}}) {
    line(c, 404, m.y, 420, m.y, legend_white, 1);
    label(c, 428, m.y, m.s, 6.5);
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
void draw_light_backing(Canvas& c) { fill(c, dial_black); }

const Register controls{{
    {12640, 254, 340, draw_rdo, "RDO background: knobs, wheel, engage switches, TCAS, ATC, ADF, COM"},
    {12800, 456, 300, draw_pwr, "PWR background: the quadrant with its lever slots and marks"},
    {12912, 25, 25, draw_ohb, "OHB background: button face with a small dial symbol"},
    {12928, 23, 23, draw_dhl, "DHL background: DH legend over an unlit lamp"},
    {13056, 73, 30, draw_vgear, "VGEAR background: unlit NOSE, LEFT and RIGHT"},
    {13568, 33, 33, draw_gps, "GPS background: unlit NAV and GPS"},
    {13648, 65, 92, draw_light_backing, "LDG/TAXI/NAVL/BEC/STR background: black backing"},
}};

}  // namespace
