// The overhead and glareshield panels' switches, selectors, lamps and digit
// drums. Every picture here is drawn over its panel background with pure black
// as the key colour, so each one paints only what stands on the panel: a
// switch's escutcheon and bat, a selector's knob, a lamp's lit lens. A dark lamp
// is the background's own picture, shown while its icon is hidden.
#include <algorithm>
#include <string>

#include "tools/artgen/draw.h"

namespace {
using namespace art;

// ---- OH switches: frame 0 off (bat down), frame 1 on (bat up) ----

// A toggle on a keyed canvas: every toggle of the panel the same size, centred
// across and standing at the foot of its canvas, clear of the legend above.
constexpr double toggle_w = 26, toggle_h = 38;
void toggle(Canvas& c, bool on) {
  switch_frame(c, (c.width() - toggle_w) / 2, c.height() - toggle_h - 2, toggle_w, toggle_h, on);
}

// The LAND L and R switches, one picture of two toggles side by side.
void land_switches(Canvas& c, bool on) {
  switch_frame(c, 14, 6, toggle_w, toggle_h, on);
  switch_frame(c, 46, 6, toggle_w, toggle_h, on);
}

// A rotary selector pointing at one of its positions, the labels painted below
// it on the panel: degrees clockwise from 12 o'clock.
void rotary(Canvas& c, double pointer_deg) {
  const double cx = c.width() / 2.0, cy = c.height() / 2.0;
  selector(c, cx, cy, std::min(c.width(), c.height()) * 0.38, pointer_deg);
}

// The INVERTER selector: 1 at the lower left, OFF below, 2 at the lower right.
constexpr double inverter_1_deg = 212, inverter_off_deg = 180, inverter_2_deg = 148;
// The START selector: L at the lower left, the centre (OFF) below, R at the lower right.
constexpr double start_l_deg = 226, start_off_deg = 180, start_r_deg = 134;

// ---- OH lamps, lit: each the size of its dark site on the background ----

void lit_lamp(Canvas& c, const char* caption, Rgb colour, double size = 6) {
  lamp(c, 0, 0, c.width(), c.height(), caption, colour, true, size);
}

// ---- GS ----

// A mode lamp of the flight-guidance buttons: a small lit bar, 14 by 11.
void mode_lamp(Canvas& c) {
  rect(c, 0, 0, 14, 11, {20, 20, 22});
  rect(c, 1, 1, 12, 9, shade(green, 0.8));
  rect(c, 2, 2, 10, 3, green);
}

// The digit drums of the ALTITUDE SET window: cells of 18 by 22, the window
// showing one cell. A drum answers 0 to 9 over its range 0 to 10, so the strip
// holds eleven cells, 0 to 9 and a last 0, and cell n shows at value n.
constexpr int drum_w = 18, drum_cell = 22, drum_cells = 11;
constexpr double drum_text = 15;

void drum(Canvas& c, bool blank_zero) {
  fill(c, dial_black);
  for (int i = 0; i < drum_cells; ++i) {
    const int digit = i % 10;
    if (blank_zero && digit == 0) continue;
    text(c, drum_w / 2.0, drum_cell * i + drum_cell / 2.0, std::to_string(digit), Font::sans_bold,
         drum_text, mark_white);
  }
}
// The window over a drum: its pure black is the opening; a shadow at the top
// and bottom edges gives the drum its curve.
void drum_window(Canvas& c) {
  rect(c, 0, 0, drum_w, 2, {24, 24, 26});
  rect(c, 0, drum_cell - 2, drum_w, 2, {24, 24, 26});
}

// The ALTITUDE SET window plate at (455,9), 182 by 62: its caption, the alert
// lamp's dark site, and the recess where the three drums turn, followed by the
// last two digits, painted as 00.
constexpr double plate_x = 455, plate_y = 9;
void altitude_set_window(Canvas& c) {
  rounded_rect(c, 0, 0, 182, 62, 4, panel_dark);
  text(c, 127, 10, "ALTITUDE SET", Font::sans_bold, 7, legend_white);
  lamp(c, 482 - plate_x, 42 - plate_y, 36, 18, "ALT", amber, false, 7);
  // The recess: drums at gauge x 533, 553 and 573, painted digits at 593 and 613.
  window(c, 531 - plate_x, 42 - plate_y, 102, drum_cell + 2);
  for (double x : {593.0, 613.0}) {
    rect(c, x - plate_x, 43 - plate_y, drum_w, drum_cell, dial_black);
    text(c, x - plate_x + drum_w / 2.0, 43 - plate_y + drum_cell / 2.0, "0", Font::sans_bold,
         drum_text, mark_white);
  }
}

const Register panels_oh_gs{{
    // OH generator reset switches: frame = the generator flag.
    {4624, 36, 40, [](Canvas& c) { toggle(c, false); }, "OH L GEN RESET switch, off", keyed},
    {4625, 36, 40, [](Canvas& c) { toggle(c, true); }, "OH L GEN RESET switch, on", keyed},
    {4640, 36, 40, [](Canvas& c) { toggle(c, false); }, "OH R GEN RESET switch, off", keyed},
    {4641, 36, 40, [](Canvas& c) { toggle(c, true); }, "OH R GEN RESET switch, on", keyed},
    {4656, 42, 17, [](Canvas& c) { lit_lamp(c, "L GEN", amber); }, "OH L GEN lamp, lit", keyed},
    {4672, 42, 17, [](Canvas& c) { lit_lamp(c, "R GEN", amber); }, "OH R GEN lamp, lit", keyed},
    {4688, 52, 19, [](Canvas& c) { lit_lamp(c, "EXT PWR\nAVAIL", cyan); },
     "OH EXT PWR AVAIL lamp (STATUS), lit", keyed},
    {4704, 40, 48, [](Canvas& c) { toggle(c, false); }, "OH EXT PWR switch, off", keyed},
    {4705, 40, 48, [](Canvas& c) { toggle(c, true); }, "OH EXT PWR switch, on", keyed},
    {4720, 46, 17, [](Canvas& c) { lit_lamp(c, "EXT PWR\nON", green); }, "OH EXT PWR ON lamp, lit",
     keyed},
    {4736, 44, 50, [](Canvas& c) { toggle(c, false); }, "OH L BAT switch, off", keyed},
    {4737, 44, 50, [](Canvas& c) { toggle(c, true); }, "OH L BAT switch, on", keyed},
    {4752, 44, 50, [](Canvas& c) { toggle(c, false); }, "OH R BAT switch, off", keyed},
    {4753, 44, 50, [](Canvas& c) { toggle(c, true); }, "OH R BAT switch, on", keyed},
    {4864, 36, 50, [](Canvas& c) { toggle(c, false); }, "OH L AVION switch, off", keyed},
    {4865, 36, 50, [](Canvas& c) { toggle(c, true); }, "OH L AVION switch, on", keyed},
    {4880, 36, 50, [](Canvas& c) { toggle(c, false); }, "OH ESS AVION switch, off", keyed},
    {4881, 36, 50, [](Canvas& c) { toggle(c, true); }, "OH ESS AVION switch, on", keyed},
    {4896, 36, 50, [](Canvas& c) { toggle(c, false); }, "OH R AVION switch, off", keyed},
    {4897, 36, 50, [](Canvas& c) { toggle(c, true); }, "OH R AVION switch, on", keyed},
    {4912, 42, 22, [](Canvas& c) { lit_lamp(c, "L MAIN\nBUS", amber); },
     "OH L MAIN BUS lamp, lit", keyed},
    {4928, 42, 22, [](Canvas& c) { lit_lamp(c, "R MAIN\nBUS", amber); },
     "OH R MAIN BUS lamp, lit", keyed},
    {4944, 42, 22, [](Canvas& c) { lit_lamp(c, "BUS TIE\nCONN", green); },
     "OH BUS TIE CONN lamp, lit", keyed},
    {4960, 42, 17, [](Canvas& c) { lit_lamp(c, "L BAT", amber); }, "OH L BAT lamp, lit", keyed},
    {4976, 42, 17, [](Canvas& c) { lit_lamp(c, "R BAT", amber); }, "OH R BAT lamp, lit", keyed},
    {4992, 40, 50, [](Canvas& c) { rotary(c, inverter_1_deg); }, "OH INVERTER selector at 1",
     keyed},
    {4993, 40, 50, [](Canvas& c) { rotary(c, inverter_off_deg); }, "OH INVERTER selector at OFF",
     keyed},
    {4994, 40, 50, [](Canvas& c) { rotary(c, inverter_2_deg); }, "OH INVERTER selector at 2",
     keyed},
    {5008, 56, 18, [](Canvas& c) { lit_lamp(c, "INVERTER", amber); }, "OH INVERTER lamp, lit",
     keyed},
    {5120, 64, 40, [](Canvas& c) { rotary(c, start_l_deg); }, "OH START selector held at L",
     keyed},
    {5121, 64, 40, [](Canvas& c) { rotary(c, start_off_deg); }, "OH START selector at the centre",
     keyed},
    {5122, 64, 40, [](Canvas& c) { rotary(c, start_r_deg); }, "OH START selector held at R",
     keyed},
    {5136, 84, 46, [](Canvas& c) { land_switches(c, false); }, "OH LAND L and R switches, off",
     keyed},
    {5137, 84, 46, [](Canvas& c) { land_switches(c, true); }, "OH LAND L and R switches, on",
     keyed},
    {5152, 36, 46, [](Canvas& c) { toggle(c, false); }, "OH NAV light switch, off", keyed},
    {5153, 36, 46, [](Canvas& c) { toggle(c, true); }, "OH NAV light switch, on", keyed},
    {5168, 36, 44, [](Canvas& c) { toggle(c, false); }, "OH BCN switch, off", keyed},
    {5169, 36, 44, [](Canvas& c) { toggle(c, true); }, "OH BCN switch, on", keyed},
    {5184, 36, 44, [](Canvas& c) { toggle(c, false); }, "OH STROBE switch, off", keyed},
    {5185, 36, 44, [](Canvas& c) { toggle(c, true); }, "OH STROBE switch, on", keyed},
    {5200, 44, 48, [](Canvas& c) { toggle(c, false); }, "OH TAXI switch, off", keyed},
    {5201, 44, 48, [](Canvas& c) { toggle(c, true); }, "OH TAXI switch, on", keyed},
    {5216, 40, 48, [](Canvas& c) { toggle(c, false); }, "OH WING switch, off", keyed},
    {5217, 40, 48, [](Canvas& c) { toggle(c, true); }, "OH WING switch, on", keyed},
    {5232, 24, 46, [](Canvas& c) { switch_frame(c, 0, 8, 24, 36, false); },
     "OH SEAT BELT switch, off", keyed},
    {5233, 24, 46, [](Canvas& c) { switch_frame(c, 0, 8, 24, 36, true); },
     "OH SEAT BELT switch, on", keyed},
    {5248, 56, 17, [](Canvas& c) { lit_lamp(c, "MAIN DOOR\nHANDLE", amber, 5.5); },
     "OH MAIN DOOR and MAIN DOOR HANDLE lamps, lit", keyed},
    {5264, 56, 17, [](Canvas& c) { lit_lamp(c, "CREW HATCH", amber); }, "OH CREW HATCH lamp, lit",
     keyed},

    // GS.
    {8752, 14, 11, mode_lamp, "GS mode lamp, lit (HDG, NAV, APPR, ALT, VS, CLIMB)", keyed},
    {8768, 182, 62, altitude_set_window, "GS ALTITUDE SET window with the painted 00", keyed},
    {8784, drum_w, drum_cell * drum_cells, [](Canvas& c) { drum(c, false); },
     "GS altitude drum strip 0-9-0 (hundreds, thousands)", opaque},
    {8785, drum_w, drum_cell, drum_window, "GS altitude drum window", keyed},
    {8800, drum_w, drum_cell * drum_cells, [](Canvas& c) { drum(c, true); },
     "GS ten-thousands drum strip, 0 blank", opaque},
    {8801, drum_w, drum_cell, drum_window, "GS ten-thousands drum window", keyed},
    {8816, 36, 18, [](Canvas& c) { lit_lamp(c, "ALT", amber, 7); }, "GS altitude alert lamp, lit",
     keyed},
    {8832, 44, 18,
     [](Canvas& c) {
       rect(c, 0, 0, 44, 18, {20, 20, 22});
       rect(c, 1, 1, 42, 16, glass_dark);
       text(c, 22, 9, "NAV S", Font::sans_bold, 8, green);
     },
     "GS NAV S source display, lit", keyed},
}};

}  // namespace
