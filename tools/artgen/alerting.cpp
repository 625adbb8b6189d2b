// Backgrounds of the alerting units: annunciator and indicator panels, gear
// panel, ground proximity unit and its GND OP lamp, traffic display.
#include <string>

#include "tools/artgen/draw.h"

namespace {
using namespace art;

// An unlit caption cell of a lamp panel; '\n' splits the caption in two lines.
void caption_cell(Canvas& c, double x, double y, double w, double h, const char* caption,
                  Rgb colour, double size) {
  lamp(c, x, y, w, h, caption, colour, false, size);
}

// ANN: four columns A to D by ten rows, every caption unlit.
struct AnnCell {
  const char* caption;
  Rgb colour;
};
constexpr AnnCell ann_cells[10][4] = {
    {{"L BL AIR\nFAIL", amber}, {"L FUEL\nPRESS", amber}, {"R FUEL\nPRESS", amber}, {"R BL AIR\nFAIL", amber}},
    {{"L ENG OIL\nPRESS", red}, {"L NAC\nOVHT", amber}, {"R NAC\nOVHT", amber}, {"R ENG OIL\nPRESS", red}},
    {{"L HYD\nPRESS", amber}, {"L DC\nGEN", amber}, {"R DC\nGEN", amber}, {"R HYD\nPRESS", amber}},
    {{"L FUEL\nFILTER", amber}, {"STALL\nWARN", amber}, {"PITOT\nHEAT", amber}, {"R FUEL\nFILTER", amber}},
    {{"L CHIP\nDET", amber}, {"WSHLD\nHOT", amber}, {"CABIN\nPRESS", amber}, {"R CHIP\nDET", amber}},
    {{"L HYD\nFLUID", amber}, {"FUEL", amber}, {"ELEC", amber}, {"R HYD\nFLUID", amber}},
    {{"ICE\nPROP", amber}, {"DE-ICE", amber}, {"ICE\nDETECT", amber}, {"AIR\nCOND", amber}},
    {{"PARK BRK\nON", amber}, {"FLT\nCTRL", amber}, {"EMER LTS\nUNARMED", amber}, {"SPOILER", amber}},
    {{"A-SKID\nINOP", amber}, {"NOSE\nSTEER", amber}, {"PROP\nSYNC", amber}, {"DOORS", amber}},
    {{"BAGGAGE\nSMOKE", red}, {"OXY\nLOW", amber}, {"CAB\nALT", red}, {"STBY\nPUMP", amber}},
};
constexpr double ann_col_x[4] = {20, 50, 81, 111};
double ann_row_y(int index) { return 31 + (index - 1) * 12.25; }  // index 0 is row 1

void draw_ann(Canvas& c) {
  fill(c, {22, 23, 25});
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  for (int col = 0; col < 4; ++col)
    text(c, ann_col_x[col] + 14.5, 9, std::string(1, char('A' + col)), Font::sans_bold, 7,
         legend_white);
  for (int row = 0; row < 10; ++row) {
    double y = int(ann_row_y(row) + 0.5);
    std::string n = std::to_string(row + 1);
    text(c, 9, y + 5.5, n, Font::sans_bold, 6.5, legend_white);
    text(c, 146, y + 5.5, n, Font::sans_bold, 6.5, legend_white);
    for (int col = 0; col < 4; ++col)
      caption_cell(c, ann_col_x[col], y, 29, 11, ann_cells[row][col].caption,
                   ann_cells[row][col].colour, 4.2);
  }
}

// IND: two columns (engine 1 left, engine 2 right) by seven rows.
void draw_ind(Canvas& c) {
  fill(c, {22, 23, 25});
  struct Row {
    double y;
    const char *left, *right;
    Rgb colour_left, colour_right;
  };
  const Row rows[] = {
      {1, "FI STOP\nOPEN", "FI STOP", amber, cyan},
      {18, "L BETA", "R BETA", green, green},
      {35, "L PROP\nDE-ICE", "R PROP\nDE-ICE", green, green},
      {52, "L ENG\nANTI-ICE", "R ENG\nANTI-ICE", green, green},
      {70, "L APR", "R APR", green, green},
      {87, "AUTOCOARSEN\nHIGH", "AUTOCOARSEN\nLOW", green, green},
      {105, "L IGN", "R IGN", amber, amber},
  };
  for (const Row& r : rows) {
    double size = std::string(r.left).size() > 12 ? 3.9 : 4.6;  // AUTOCOARSEN fits its cell
    caption_cell(c, 1, r.y, 33, 16, r.left, r.colour_left, size);
    caption_cell(c, 36, r.y, 32, 16, r.right, r.colour_right, size);
  }
}

// GEAR: LDG GEAR panel with the three lamp windows, the lever slot, the DOWN
// LOCK REL button and the TEST button.
void draw_gear(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  text(c, 40, 7, "LDG GEAR", Font::sans_bold, 6.5, legend_white);
  caption_cell(c, 21, 15, 33, 13, "NOSE", green, 5.5);
  caption_cell(c, 4, 28, 33, 13, "LEFT", green, 5.5);
  caption_cell(c, 37, 28, 33, 13, "RIGHT", green, 5.5);
  // The lever slot and its marks.
  rounded_rect(c, 31, 56, 10, 76, 4, {16, 17, 18});
  text(c, 14, 62, "UP", Font::sans_bold, 6, legend_white);
  text(c, 14, 125, "DN", Font::sans_bold, 6, legend_white);
  line(c, 20, 62, 28, 62, legend_white, 1);
  line(c, 20, 125, 28, 125, legend_white, 1);
  // DOWN LOCK REL: a red push button.
  text(c, 62, 52, "DOWN", Font::sans_bold, 4.5, legend_white);
  text(c, 62, 57, "LOCK REL", Font::sans_bold, 4.5, legend_white);
  circle(c, 62, 70, 7, {90, 20, 20});
  circle(c, 62, 70, 5.5, red);
  // TEST button under its box.
  text(c, 61, 88, "TEST", Font::sans_bold, 5, legend_white);
  rounded_rect(c, 54, 92, 14, 24, 3, {30, 31, 33});
  rounded_rect(c, 56, 94, 10, 20, 2, {120, 122, 126});
  screw(c, 6, 134, 2.5);
  screw(c, 74, 134, 2.5);
}

// GPWS: the unit face with its two lamp-buttons dark.
void draw_gpws(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  rect(c, 1, 3, 25, 23, {20, 20, 22});
  rect(c, 29, 3, 25, 23, {20, 20, 22});
  caption_cell(c, 3, 4, 21, 21, "TERRAIN", red, 4.6);
  caption_cell(c, 30, 4, 22, 21, "BELOW\nG/S", amber, 4.6);
  text(c, 41, 21, "INHIBIT", Font::sans_bold, 3.8, shade(amber, 0.35));
}

// GOP: a dark square lamp.
void draw_gop(Canvas& c) {
  fill(c, {20, 20, 22});
  caption_cell(c, 1, 1, c.width() - 2, c.height() - 2, "GND\nOP", green, 7);
}

// TCAS: the unit's bezel with its keys and knobs around a dark screen; the
// DATA knob at the lower left.
void draw_tcas(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 2);
  bezel(c, 40, 21, 181, 150, 4);
  rect(c, 40, 21, 181, 150, dial_black);
  text(c, 130, 11, "TRAFFIC", Font::sans_bold, 8, legend_white);
  const char* left_keys[] = {"RNG", "ABV", "BLW", "TFC"};
  const char* right_keys[] = {"TA/RA", "TA", "STBY", "TEST"};
  for (int i = 0; i < 4; ++i) {
    double y = 30 + i * 32;
    rounded_rect(c, 7, y, 26, 18, 3, {30, 31, 33});
    text(c, 20, y + 9, left_keys[i], Font::sans_bold, 6, legend_white);
    rounded_rect(c, 228, y, 26, 18, 3, {30, 31, 33});
    text(c, 241, y + 9, right_keys[i], Font::sans_bold, 5.5, legend_white);
  }
  knob(c, 27, 177, 10);
  text(c, 27, 162, "DATA", Font::sans_bold, 6, legend_white);
  knob(c, 234, 177, 10);
  text(c, 234, 162, "BRT", Font::sans_bold, 6, legend_white);
  screw(c, 6, 6, 2.5);
  screw(c, 255, 6, 2.5);
  screw(c, 130, 186, 2.5);
}

const Register alerting{{
    {6144, 154, 146, draw_ann, "ANN background: dark caption grid, columns A to D, rows 1 to 10"},
    {8192, 69, 123, draw_ind, "IND background: the fourteen captions unlit"},
    {8448, 80, 140, draw_gear, "GEAR background: LDG GEAR panel, lamp windows, lever slot, DOWN LOCK REL, TEST"},
    {8544, 57, 29, draw_gpws, "GPWS background: unit face with TERRAIN and BELOW G/S INHIBIT dark"},
    {8704, 29, 29, draw_gop, "GOP background: a dark square lamp"},
    {9584, 261, 196, draw_tcas, "TCAS background: bezel, keys and knobs around a dark screen"},
}};

}  // namespace
