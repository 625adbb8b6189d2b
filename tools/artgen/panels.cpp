// Backgrounds of the overhead and glareshield panels.
#include "tools/artgen/draw.h"

namespace {
using namespace art;

// A dark lamp site: what shows under a lamp icon while the icon is hidden.
void dark_lamp(Canvas& c, double x, double y, double w, double h, const char* caption,
               Rgb colour) {
  lamp(c, x, y, w, h, caption, colour, false, 6);
}

// Small painted legend.
void legend(Canvas& c, double x, double y, const char* s, double size = 6.5) {
  text(c, x, y, s, Font::sans_bold, size, legend_white);
}

// A plain picture-only lamp with a guard outline (legends the panel paints).
void painted_lamp(Canvas& c, double x, double y, double w, double h, const char* caption,
                  Rgb colour) {
  dark_lamp(c, x, y, w, h, caption, colour);
}

void draw_oh(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, 600, 301, panel_light, 2);
  corner_screws(c, 5, 2.5);

  // ENGINE: start selector, ignition switches and the engine caution legends.
  section(c, 8, 8, 190, 172, "ENGINE");
  legend(c, 103, 118, "START");
  text(c, 78, 170, "L", Font::sans_bold, 7, legend_white);
  text(c, 103, 170, "OFF", Font::sans_bold, 6, legend_white);
  text(c, 130, 170, "R", Font::sans_bold, 7, legend_white);
  painted_lamp(c, 16, 22, 40, 16, "OIL\nBYPASS", amber);
  painted_lamp(c, 150, 22, 40, 16, "OIL\nBYPASS", amber);
  painted_lamp(c, 16, 44, 40, 16, "CHIP\nDETECT", amber);
  painted_lamp(c, 150, 44, 40, 16, "CHIP\nDETECT", amber);
  painted_lamp(c, 60, 22, 86, 16, "FUEL LOW TEMP", amber);
  legend(c, 103, 58, "IGNITION");
  for (int i = 0; i < 2; ++i) {
    double x = i == 0 ? 22 : 152;
    switch_frame(c, x, 70, 24, 34, false);
    legend(c, x + 12, 110, i == 0 ? "L IGN" : "R IGN", 6);
  }
  text(c, 70, 78, "ON", Font::sans, 5.5, legend_white);
  text(c, 70, 98, "OFF", Font::sans, 5.5, legend_white);

  // EXT LIGHTS: landing, nav, beacon, strobe, taxi and wing switches.
  section(c, 8, 186, 190, 112, "EXT LIGHTS");
  legend(c, 38, 194, "NAV");
  legend(c, 83, 194, "BCN");
  legend(c, 125, 194, "STROBE");
  legend(c, 61, 248, "LAND L - R");
  legend(c, 128, 248, "TAXI");
  legend(c, 172, 248, "WING");
  for (double x : {58.0, 101.0, 143.0}) {
    text(c, x, 210, "ON", Font::sans, 5.5, legend_white, Align::left);
    text(c, x, 236, "OFF", Font::sans, 5.5, legend_white, Align::left);
  }

  // DC ELEC: batteries, avionics masters, buses, generators and external power.
  section(c, 204, 4, 208, 294, "DC ELEC");
  legend(c, 318, 64, "AVIONICS");
  legend(c, 263, 14, "L");
  legend(c, 317, 14, "ESS");
  legend(c, 373, 14, "R");
  text(c, 235, 26, "ON", Font::sans, 5.5, legend_white);
  text(c, 235, 52, "OFF", Font::sans, 5.5, legend_white);
  dark_lamp(c, 244, 105, 42, 17, "L BAT", amber);
  dark_lamp(c, 353, 105, 42, 17, "R BAT", amber);
  dark_lamp(c, 299, 134, 42, 22, "BUS TIE\nCONN", green);
  legend(c, 320, 166, "BAT");
  text(c, 234, 148, "ON", Font::sans, 5.5, legend_white);
  text(c, 234, 172, "OFF", Font::sans, 5.5, legend_white);
  text(c, 405, 148, "ON", Font::sans, 5.5, legend_white);
  text(c, 405, 172, "OFF", Font::sans, 5.5, legend_white);
  dark_lamp(c, 245, 184, 42, 22, "L MAIN\nBUS", amber);
  dark_lamp(c, 354, 184, 42, 22, "R MAIN\nBUS", amber);
  painted_lamp(c, 299, 186, 42, 16, "ESS BUS", amber);
  painted_lamp(c, 299, 206, 42, 16, "BAT HOT", red);
  dark_lamp(c, 244, 231, 42, 17, "L GEN", amber);
  dark_lamp(c, 352, 231, 42, 17, "R GEN", amber);
  dark_lamp(c, 297, 227, 46, 17, "EXT PWR\nON", green);
  legend(c, 262, 292, "RESET");
  legend(c, 376, 292, "RESET");
  legend(c, 320, 252, "EXT PWR");

  // AC ELEC: the inverter selector and its lamp, emergency power legends.
  section(c, 418, 8, 178, 134, "AC ELEC");
  dark_lamp(c, 462, 90, 56, 18, "INVERTER", amber);
  legend(c, 563, 78, "INVERTER");
  text(c, 544, 138, "1", Font::sans_bold, 7, legend_white);
  text(c, 563, 138, "OFF", Font::sans_bold, 6, legend_white);
  text(c, 582, 138, "2", Font::sans_bold, 7, legend_white);
  painted_lamp(c, 428, 24, 56, 18, "EMER PWR", amber);
  painted_lamp(c, 428, 48, 56, 22, "GEN OV\nTEMP", amber);
  painted_lamp(c, 492, 24, 56, 18, "AC BUS", amber);

  // DOORS and STATUS lamps.
  section(c, 418, 150, 96, 76, "DOORS");
  dark_lamp(c, 451, 184, 56, 17, "MAIN DOOR", amber);
  dark_lamp(c, 452, 203, 56, 17, "CREW HATCH", amber);
  painted_lamp(c, 425, 162, 82, 17, "CARGO DOOR", amber);
  section(c, 520, 150, 76, 76, "STATUS");
  painted_lamp(c, 530, 162, 58, 17, "FUELING", cyan);
  painted_lamp(c, 530, 182, 58, 17, "PROP BRK", cyan);
  dark_lamp(c, 537, 203, 52, 19, "EXT PWR\nAVAIL", cyan);

  // CABIN SIGNS: seat belt switch and the painted NO SMOKING, EMER and CALL.
  section(c, 418, 232, 178, 66, "CABIN SIGNS");
  legend(c, 461, 244, "SEAT BELT", 6);
  legend(c, 512, 244, "NO SMOKING", 6);
  switch_frame(c, 500, 252, 24, 36, true);
  legend(c, 560, 244, "EMER", 6);
  switch_frame(c, 548, 252, 24, 36, false);
  rounded_rect(c, 578, 256, 14, 30, 3, {30, 30, 32});
  text_turned(c, 585, 271, -90, "CALL", Font::sans_bold, 6, legend_white);
}

// A glareshield push button: dark cap, a lamp window where its lamp icon sits,
// the caption under it. (x, y, w, h) is the button's box.
void gs_button(Canvas& c, double x, double y, double w, double h, const char* caption,
               bool with_lamp = true) {
  rounded_rect(c, x, y, w, h, 3, {22, 23, 25});
  rounded_rect(c, x + 2, y + 2, w - 4, h - 4, 2, {48, 51, 55});
  double cx = x + w / 2;
  if (with_lamp) {
    rect(c, cx - 7, y + 5, 14, 11, glass_dark);
    text(c, cx, y + h - 7, caption, Font::sans_bold, 6, legend_white);
  } else {
    text(c, cx, y + h / 2, caption, Font::sans_bold, 6, legend_white);
  }
}

void gs_knob(Canvas& c, double cx, double cy, double r, const char* caption) {
  knob(c, cx, cy, r);
  if (caption[0]) text(c, cx, cy - r - 6, caption, Font::sans_bold, 6, legend_white);
}

// GS, left to right: mode buttons, display controller, left NAV radio,
// ALTITUDE SET, NAV source display, right NAV radio.
void draw_gs(Canvas& c) {
  fill(c, panel_grey);
  rect(c, 0, 0, 832, 3, panel_light);
  rect(c, 0, 182, 832, 3, panel_dark);
  // Flight guidance mode buttons; the lamps sit at (x+13, y+5).
  section(c, 6, 4, 296, 76, "");
  gs_button(c, 28, 10, 40, 29, "HDG");
  gs_button(c, 80, 10, 40, 29, "1/2 BANK");
  gs_button(c, 132, 10, 40, 29, "NAV");
  gs_button(c, 237, 10, 40, 29, "APPR");
  gs_button(c, 28, 43, 40, 29, "VS");
  gs_button(c, 80, 43, 40, 29, "IAS");
  gs_button(c, 132, 43, 40, 29, "CLIMB");
  gs_button(c, 237, 43, 40, 29, "ALT");
  text(c, 205, 25, "FLIGHT", Font::sans_bold, 6, legend_white);
  text(c, 205, 33, "GUIDANCE", Font::sans_bold, 6, legend_white);
  // Display controller.
  section(c, 6, 84, 300, 98, "DISPLAY CONTROL");
  gs_knob(c, 44, 118, 18, "DH");
  gs_knob(c, 110, 118, 14, "INT");
  gs_knob(c, 180, 118, 14, "SECTOR");
  gs_knob(c, 260, 116, 18, "SELECT");
  gs_button(c, 26, 148, 34, 32, "RA TST", false);
  gs_button(c, 89, 148, 36, 32, "FD", false);
  gs_button(c, 132, 150, 26, 28, "ET", false);
  gs_button(c, 162, 150, 26, 28, "DTA", false);
  gs_button(c, 192, 150, 26, 28, "BRG", false);
  gs_button(c, 222, 150, 26, 28, "DEV", false);
  gs_button(c, 252, 150, 48, 28, "2ND CRS", false);
  // Left NAV radio.
  section(c, 312, 40, 110, 130, "NAV 1");
  window(c, 319, 62, 92, 32);
  gs_knob(c, 366, 138, 16, "");
  text(c, 366, 112, "FREQ", Font::sans_bold, 5.5, legend_white);
  // ALTITUDE SET: the window picture sits at (455,9); its knob lower right.
  section(c, 448, 4, 190, 126, "");
  gs_knob(c, 613, 87, 11, "");
  text(c, 585, 87, "ALT SEL", Font::sans_bold, 5.5, legend_white, Align::right);
  // NAV source display.
  section(c, 448, 134, 190, 48, "NAV SOURCE");
  window(c, 466, 140, 44, 18);
  text(c, 540, 149, "NAV S", Font::sans_bold, 6, legend_white, Align::left);
  // Right NAV radio.
  section(c, 682, 40, 110, 130, "NAV 2");
  window(c, 689, 62, 92, 32);
  gs_knob(c, 736, 138, 16, "");
  text(c, 736, 112, "FREQ", Font::sans_bold, 5.5, legend_white);
  for (double x : {8.0, 824.0}) {
    screw(c, x, 10, 2.5);
    screw(c, x, 175, 2.5);
  }
}

const Register panels{{
    {4608, 600, 301, draw_oh, "OH background: the overhead panel and its sections"},
    {8736, 832, 185, draw_gs, "GS background: the glareshield panel"},
}};

}  // namespace
