// The alerting units: annunciator and indicator caption panels, the gear
// panel with its lever, knob light and down lamps, the ground proximity unit
// and its GND OP lamp, the traffic display with its three screen pictures.
//
// Caption lamps are small (an annunciator cell is 29 by 11 pixels), so their
// legends are set in a pixel font drawn at the bitmap's own resolution: every
// stroke is whole pixels of one colour, with no smoothing, so a legend stays
// sharp however far the host enlarges the gauge. A lamp's lit picture lays its
// legend out exactly as the unlit cell of the background does, so lighting it
// only changes the colours.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

#include "tools/artgen/draw.h"

namespace {
using namespace art;

// ---- the pixel font: capitals, digits and - / + . in rows of 5 pixels ----

struct Glyph {
  char c;
  const char* rows[5];  // '#' a lit pixel; every row as wide as the glyph
};

constexpr Glyph glyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"#", "#", "#", "#", "#"}},
    {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"###", "#.#", "###", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "##."}},
    {'-', {"...", "...", "###", "...", "..."}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}},
    {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'.', {".", ".", ".", ".", "#"}},
    {' ', {".", ".", ".", ".", "."}},
};
constexpr int glyph_rows = 5;
constexpr int line_gap = 1;  // pixels between the lines of a legend

const Glyph& glyph(char ch) {
  for (const Glyph& g : glyphs)
    if (g.c == ch) return g;
  return glyph(' ');  // not in the font: a space
}

// A word space is a blank pixel column between two letter gaps; a line too
// wide for its box closes its word spaces to the letter gaps alone.
int glyph_width(char ch, bool tight) {
  return ch == ' ' && tight ? 0 : int(std::strlen(glyph(ch).rows[0]));
}

// Width in font pixels of one line: glyphs one pixel apart.
int pixel_width(std::string_view s, bool tight = false) {
  int w = 0;
  for (char ch : s) w += glyph_width(ch, tight) + 1;
  return s.empty() ? 0 : w - 1;
}

// One line with its top-left corner at (x, y), each font pixel a square of
// `px` bitmap pixels.
void pixel_line(Canvas& c, int x, int y, std::string_view s, Rgb colour, int px, bool tight) {
  set_colour(c, colour);
  cairo_t* cr = c.cr();
  for (char ch : s) {
    const Glyph& g = glyph(ch);
    const int w = glyph_width(ch, tight);
    for (int row = 0; row < glyph_rows; ++row)
      for (int col = 0; col < w; ++col)
        if (g.rows[row][col] == '#') cairo_rectangle(cr, x + col * px, y + row * px, px, px);
    x += (w + 1) * px;
  }
  cairo_fill(cr);
}

// The width a line takes in a box `w` pixels wide, and whether it had to close
// its word spaces to fit.
struct Fit {
  int width;
  bool tight;
};
Fit fit_line(std::string_view s, int w, int px) {
  const int loose = pixel_width(s) * px;
  if (loose <= w) return {loose, false};
  return {pixel_width(s, true) * px, true};
}

// A legend of one or more lines split at '\n', centred in the box (x, y, w, h);
// a half pixel left over goes to the left and top.
void pixel_legend(Canvas& c, int x, int y, int w, int h, std::string_view legend, Rgb colour,
                  int px = 1) {
  int lines = 1;
  for (char ch : legend) lines += ch == '\n';
  const int block = (lines * glyph_rows + (lines - 1) * line_gap) * px;
  int top = y + (h - block) / 2;
  while (true) {
    const size_t nl = legend.find('\n');
    const std::string_view one = legend.substr(0, nl);
    const Fit f = fit_line(one, w, px);
    pixel_line(c, x + (w - f.width) / 2, top, one, colour, px, f.tight);
    if (nl == std::string_view::npos) break;
    legend.remove_prefix(nl + 1);
    top += (glyph_rows + line_gap) * px;
  }
}

// ---- caption lamps ----

constexpr Rgb lamp_frame{20, 20, 22};
constexpr Rgb ink{18, 14, 8};  // a legend on a lit lens
constexpr Rgb blue{70, 150, 255};

// The lens of a caption lamp filling the box: dark glass with the legend in a
// dim shade of its colour, or lit in its colour with the legend in dark ink.
void caption_lens(Canvas& c, int x, int y, int w, int h, std::string_view legend, Rgb colour,
                  bool lit, int px = 1) {
  rect(c, x, y, w, h, lit ? colour : glass_dark);
  pixel_legend(c, x, y, w, h, legend, lit ? ink : shade(colour, 0.42), px);
}

// A lit lamp filling its bitmap.
void lit_lens(Canvas& c, std::string_view legend, Rgb colour, int px = 1) {
  caption_lens(c, 0, 0, c.width(), c.height(), legend, colour, true, px);
}

// ---- ANN: four columns A to D by ten rows ----

constexpr int ann_col_x[4] = {20, 50, 81, 111};
constexpr int ann_row_y[10] = {19, 31, 43, 55, 68, 80, 92, 104, 116, 128};
constexpr int ann_cell_w = 29, ann_cell_h = 11;

struct AnnCell {
  const char* legend;
  Rgb colour;
};
// The lit lamps are A2, D2, B6, C6, A7, D7, A8, C8, A9 and D9; the other cells
// stay dark.
constexpr AnnCell ann_cells[10][4] = {
    {{"L BL AIR\nFAIL", amber}, {"L FUEL\nPRESS", amber}, {"R FUEL\nPRESS", amber}, {"R BL AIR\nFAIL", amber}},
    {{"L ENG OIL\nPRESS", red}, {"L NAC\nOVHT", amber}, {"R NAC\nOVHT", amber}, {"R ENG OIL\nPRESS", red}},
    {{"L HYD\nPRESS", amber}, {"L DC\nGEN", amber}, {"R DC\nGEN", amber}, {"R HYD\nPRESS", amber}},
    {{"L FUEL\nFILTER", amber}, {"STALL\nWARN", amber}, {"PITOT\nHEAT", amber}, {"R FUEL\nFILTER", amber}},
    {{"L CHIP\nDET", amber}, {"WSHLD\nHOT", amber}, {"CABIN\nPRESS", amber}, {"R CHIP\nDET", amber}},
    {{"L HYD\nFLUID", amber}, {"FUEL", amber}, {"ELEC", amber}, {"R HYD\nFLUID", amber}},
    {{"ICE PROP", amber}, {"DE-ICE", amber}, {"ICE\nDETECT", amber}, {"AIR COND", amber}},
    {{"PARK BRK\nON", amber}, {"FLT\nCTRL", amber}, {"EMER LTS\nUNARMED", amber}, {"SPOILER", amber}},
    {{"A-SKID\nINOP", amber}, {"NOSE\nSTEER", amber}, {"PROP\nSYNC", amber}, {"DOORS", amber}},
    {{"BAGGAGE\nSMOKE", red}, {"OXY\nLOW", amber}, {"CAB\nALT", red}, {"STBY\nPUMP", amber}},
};

// A cell is 29 wide, or as wide as its legend needs with its word spaces
// closed: 30 for EMER LTS UNARMED, whose extra column falls in the gap before
// column D.
int ann_cell_width(const char* legend) {
  int widest = 0;
  std::string_view s(legend);
  while (true) {
    const size_t nl = s.find('\n');
    widest = std::max(widest, fit_line(s.substr(0, nl), ann_cell_w, 1).width);
    if (nl == std::string_view::npos) break;
    s.remove_prefix(nl + 1);
  }
  return std::max(ann_cell_w, widest);
}

void draw_ann(Canvas& c) {
  fill(c, {22, 23, 25});
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  for (int col = 0; col < 4; ++col)
    pixel_legend(c, ann_col_x[col], 8, ann_cell_w, glyph_rows, std::string(1, char('A' + col)),
                 legend_white);
  for (int row = 0; row < 10; ++row) {
    const int y = ann_row_y[row];
    const std::string n = std::to_string(row + 1);
    pixel_legend(c, 3, y, 14, ann_cell_h, n, legend_white);
    pixel_legend(c, 140, y, 14, ann_cell_h, n, legend_white);
    for (int col = 0; col < 4; ++col) {
      const AnnCell& cell = ann_cells[row][col];
      caption_lens(c, ann_col_x[col], y, ann_cell_width(cell.legend), ann_cell_h, cell.legend,
                   cell.colour, false);
    }
  }
}

// The lit lamp of cell (column 0..3, row 1..10), the size of its dark cell.
template <int col, int row>
void ann_lamp(Canvas& c) {
  const AnnCell& cell = ann_cells[row - 1][col];
  lit_lens(c, cell.legend, cell.colour);
}
int ann_lamp_w(int col, int row) { return ann_cell_width(ann_cells[row - 1][col].legend); }

// ---- IND: engine 1 left, engine 2 right, seven rows ----

constexpr int ind_col_x[2] = {1, 36};
constexpr int ind_row_y[7] = {1, 18, 35, 52, 70, 87, 105};
constexpr int ind_cell_w = 33;
// Rows are 16 high; the AUTOCOARSEN row takes three lines and 17.
constexpr int ind_cell_h(int row) { return row == 5 ? 17 : 16; }

struct IndCell {
  const char* legend;
  Rgb colour;
};
// FI STOP OPEN and the de-ice and anti-ice captions have no lamp.
constexpr IndCell ind_cells[7][2] = {
    {{"FI STOP\nOPEN", amber}, {"FI STOP", blue}},
    {{"L BETA", green}, {"R BETA", green}},
    {{"L PROP\nDE-ICE", green}, {"R PROP\nDE-ICE", green}},
    {{"L ENG\nANTI-ICE", green}, {"R ENG\nANTI-ICE", green}},
    {{"L APR", green}, {"R APR", green}},
    {{"AUTO\nCOARSEN\nHIGH", green}, {"AUTO\nCOARSEN\nLOW", green}},
    {{"L IGN", amber}, {"R IGN", amber}},
};

void draw_ind(Canvas& c) {
  fill(c, {22, 23, 25});
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 2; ++col)
      caption_lens(c, ind_col_x[col], ind_row_y[row], ind_cell_w, ind_cell_h(row),
                   ind_cells[row][col].legend, ind_cells[row][col].colour, false);
}

// The lit lamp of cell (column 0..1, row 1..7).
template <int col, int row>
void ind_lamp(Canvas& c) {
  const IndCell& cell = ind_cells[row - 1][col];
  lit_lens(c, cell.legend, cell.colour);
}

// ---- GEAR ----

// The three down lamps, 32 by 12: NOSE above, LEFT and RIGHT below it.
constexpr int gear_lamp_w = 32, gear_lamp_h = 12;
struct At {
  int x, y;
};
constexpr At gear_nose_at{21, 15}, gear_left_at{4, 28}, gear_right_at{37, 28};

// The lever, 24 by 80 at (24,54): its shaft stands in the slot from the pivot
// at the slot's middle to the wheel-shaped knob, up or down.
constexpr At lever_at{24, 54};
constexpr int lever_w = 24, lever_h = 80;
constexpr double lever_cx = 12, lever_pivot_y = 40;
constexpr double knob_up_y = 11, knob_down_y = 69, knob_r = 8;
double knob_y(bool up) { return up ? knob_up_y : knob_down_y; }

void draw_gear(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  pixel_legend(c, 0, 3, c.width(), glyph_rows, "LDG GEAR", legend_white);
  rect(c, gear_nose_at.x - 1, gear_nose_at.y - 1, gear_lamp_w + 2, gear_lamp_h + 2, lamp_frame);
  const int lower_row_w = gear_right_at.x + gear_lamp_w - gear_left_at.x;
  rect(c, gear_left_at.x - 1, gear_left_at.y - 1, lower_row_w + 2, gear_lamp_h + 2, lamp_frame);
  caption_lens(c, gear_nose_at.x, gear_nose_at.y, gear_lamp_w, gear_lamp_h, "NOSE", green, false);
  caption_lens(c, gear_left_at.x, gear_left_at.y, gear_lamp_w, gear_lamp_h, "LEFT", green, false);
  caption_lens(c, gear_right_at.x, gear_right_at.y, gear_lamp_w, gear_lamp_h, "RIGHT", green,
               false);
  // The lever slot and its UP and DN marks.
  const double slot_x = lever_at.x + lever_cx;
  rounded_rect(c, slot_x - 5, lever_at.y + 2, 10, lever_h - 4, 4, {16, 17, 18});
  pixel_legend(c, 8, lever_at.y + int(knob_up_y) - 2, 12, glyph_rows, "UP", legend_white);
  pixel_legend(c, 8, lever_at.y + int(knob_down_y) - 2, 12, glyph_rows, "DN", legend_white);
  // DOWN LOCK REL: a red push button.
  pixel_legend(c, 48, 45, 30, 11, "DOWN\nLOCK REL", legend_white);
  circle(c, 63, 68, 7, {90, 20, 20});
  circle(c, 63, 68, 5.5, red);
  // The TEST button, (54,91) 14 by 26, its legend above it.
  pixel_legend(c, 50, 84, 22, glyph_rows, "TEST", legend_white);
  rounded_rect(c, 54, 91, 14, 26, 3, {30, 31, 33});
  rounded_rect(c, 56, 93, 10, 22, 2, {120, 122, 126});
  screw(c, 6, 134, 2.5);
  screw(c, 74, 134, 2.5);
}

void gear_lever(Canvas& c, bool up) {
  const double ky = knob_y(up);
  // Shaft: a steel rod from the pivot to the knob.
  const double top = std::min(ky, lever_pivot_y), length = std::abs(lever_pivot_y - ky);
  rect(c, lever_cx - 2, top, 4, length, {150, 152, 156});
  rect(c, lever_cx - 2, top, 1, length, {200, 202, 206});
  circle(c, lever_cx, lever_pivot_y, 3.5, {90, 92, 96});
  // Knob: a small wheel, white with a dark tyre and hub.
  circle(c, lever_cx, ky, knob_r, {40, 40, 42});
  circle(c, lever_cx, ky, knob_r - 2, {225, 225, 220});
  circle(c, lever_cx, ky, 2, {90, 92, 96});
}

// The knob lit red from within, where the lever stands.
void gear_knob_lit(Canvas& c, bool up) {
  const double ky = knob_y(up);
  circle(c, lever_cx, ky, knob_r, {120, 10, 10});
  circle(c, lever_cx, ky, knob_r - 2, {255, 60, 50});
  circle(c, lever_cx, ky, knob_r - 4, {255, 150, 130});
  circle(c, lever_cx, ky, 2, {150, 30, 30});
}

// ---- GPWS and GOP ----

// The two lamp-buttons: TERRAIN at (3,4) and BELOW G/S over INHIBIT at (30,4).
constexpr At terrain_at{3, 4}, below_gs_at{30, 4};
constexpr int terrain_w = 26, below_gs_w = 25, gpws_lamp_h = 21;

// BELOW G/S over INHIBIT: the two words of the alert above a rule, INHIBIT below.
void below_gs_lens(Canvas& c, int x, int y, bool lit) {
  rect(c, x, y, below_gs_w, gpws_lamp_h, lit ? amber : glass_dark);
  const Rgb k = lit ? ink : shade(amber, 0.42);
  pixel_legend(c, x, y + 1, below_gs_w, 11, "BELOW\nG/S", k);
  rect(c, x + 3, y + 13, below_gs_w - 6, 1, k);
  pixel_legend(c, x, y + 15, below_gs_w, glyph_rows, "INHIBIT", k);
}

void draw_gpws(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 1);
  rect(c, terrain_at.x - 1, terrain_at.y - 1, below_gs_at.x + below_gs_w - terrain_at.x + 2,
       gpws_lamp_h + 2, lamp_frame);
  caption_lens(c, terrain_at.x, terrain_at.y, terrain_w, gpws_lamp_h, "TERRAIN", red, false);
  below_gs_lens(c, below_gs_at.x, below_gs_at.y, false);
}

void draw_gop(Canvas& c) {
  fill(c, lamp_frame);
  caption_lens(c, 1, 1, c.width() - 2, c.height() - 2, "GND\nOP", green, false, 2);
}

// ---- TCAS ----

// The screen, 181 by 150 at (40,21) in the bezel: own aircraft low in the
// middle, the range arc above it and a dotted ring at half range.
constexpr At screen_at{40, 21};
constexpr int screen_w = 181, screen_h = 150;
constexpr double own_x = 90.5, own_y = 112, range_r = 80;
constexpr double arc_half_deg = 55;
constexpr Rgb screen_white{220, 224, 228};

void dotted_ring(Canvas& c, double r, int dots) {
  for (int i = 0; i < dots; ++i) {
    const double a = i * 360.0 / dots;
    circle(c, dial_x(own_x, r, a), dial_y(own_y, r, a), 0.9, screen_white);
  }
}

void own_aircraft(Canvas& c) {
  const Rgb k = screen_white;
  line(c, own_x, own_y - 8, own_x, own_y + 8, k, 2);        // fuselage
  line(c, own_x - 8, own_y - 1, own_x + 8, own_y - 1, k, 2);  // wings
  line(c, own_x - 3.5, own_y + 7, own_x + 3.5, own_y + 7, k, 2);  // tail
}

void traffic_screen(Canvas& c, const char* range_label) {
  fill(c, dial_black);
  cairo_t* cr = c.cr();
  set_colour(c, screen_white);
  cairo_set_line_width(cr, 1.5);
  cairo_new_sub_path(cr);
  const double pi = 3.14159265358979323846;
  cairo_arc(cr, own_x, own_y, range_r, pi * (1.5 - arc_half_deg / 180),
            pi * (1.5 + arc_half_deg / 180));
  cairo_stroke(cr);
  dotted_ring(c, range_r / 2, 24);  // the inner rings at half and a quarter of the range
  dotted_ring(c, range_r / 4, 12);
  own_aircraft(c);
  // The range label just inside the right end of the arc.
  const double a = arc_half_deg + 4;
  text(c, dial_x(own_x, range_r + 8, a), dial_y(own_y, range_r + 8, a), range_label,
       Font::sans_bold, 10, screen_white);
}

void tcas_standby(Canvas& c) {
  traffic_screen(c, "10");
  text(c, 8, 12, "WX-STBY", Font::sans_bold, 10, cyan, Align::left);
  text(c, 8, 25, "TCAS-OFF", Font::sans_bold, 10, cyan, Align::left);
}

void tcas_traffic(Canvas& c) { traffic_screen(c, "10"); }

// An intruder with its relative altitude in hundreds of feet, above the symbol
// when it is above us and below it when below.
void altitude_tag(Canvas& c, double x, double y, const char* tag, Rgb k) {
  const bool above = tag[0] == '+';
  text(c, x, above ? y - 11 : y + 11, tag, Font::sans_bold, 9, k);
}

void tcas_test(Canvas& c) {
  traffic_screen(c, "5");
  text(c, 8, 12, "TCAS TEST", Font::sans_bold, 10, cyan, Align::left);
  // Other traffic: open blue diamonds.
  for (auto [x, y, tag] : {std::tuple{48.0, 62.0, "+10"}, std::tuple{140.0, 70.0, "-10"}}) {
    cairo_t* cr = c.cr();
    set_colour(c, blue);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, x, y - 5);
    cairo_line_to(cr, x + 5, y);
    cairo_line_to(cr, x, y + 5);
    cairo_line_to(cr, x - 5, y);
    cairo_close_path(cr);
    cairo_stroke(cr);
    altitude_tag(c, x, y, tag, blue);
  }
  // A traffic advisory: an amber circle; a resolution advisory: a red square.
  circle(c, 124, 92, 5, amber);
  altitude_tag(c, 124, 92, "-02", amber);
  rect(c, 62, 78, 10, 10, red);
  altitude_tag(c, 67, 83, "+02", red);
  // The small yellow symbol at the top right.
  polygon(c, {164, 8, 170, 18, 158, 18}, yellow);
}

// The unit's bezel with its keys and knobs around the dark screen; the DATA
// knob at the lower left, under the test clickspot (16,166) 22 by 22.
void draw_tcas(Canvas& c) {
  fill(c, panel_grey);
  rect_outline(c, 0, 0, c.width(), c.height(), panel_light, 2);
  bezel(c, screen_at.x, screen_at.y, screen_w, screen_h, 4);
  rect(c, screen_at.x, screen_at.y, screen_w, screen_h, dial_black);
  pixel_legend(c, 0, 6, c.width(), glyph_rows, "TRAFFIC", legend_white, 2);
  const char* left_keys[] = {"RNG", "ABV", "BLW", "TFC"};
  const char* right_keys[] = {"TA/RA", "TA", "STBY", "TEST"};
  for (int i = 0; i < 4; ++i) {
    const int y = 30 + i * 32;
    rounded_rect(c, 7, y, 26, 18, 3, {30, 31, 33});
    pixel_legend(c, 7, y, 26, 18, left_keys[i], legend_white);
    rounded_rect(c, 228, y, 26, 18, 3, {30, 31, 33});
    pixel_legend(c, 228, y, 26, 18, right_keys[i], legend_white);
  }
  knob(c, 27, 177, 10);
  pixel_legend(c, 12, 158, 30, glyph_rows, "DATA", legend_white);
  knob(c, 234, 177, 10);
  pixel_legend(c, 219, 158, 30, glyph_rows, "BRT", legend_white);
  screw(c, 6, 6, 2.5);
  screw(c, 255, 6, 2.5);
  screw(c, 130, 186, 2.5);
}

const Register alerting{{
    {6144, 154, 146, draw_ann, "ANN background: dark caption grid, columns A to D, rows 1 to 10"},
    {6160, ann_lamp_w(0, 2), ann_cell_h, ann_lamp<0, 2>, "ANN A2 L ENG OIL PRESS, lit red"},
    {6176, ann_lamp_w(3, 2), ann_cell_h, ann_lamp<3, 2>, "ANN D2 R ENG OIL PRESS, lit red"},
    {6192, ann_lamp_w(1, 6), ann_cell_h, ann_lamp<1, 6>, "ANN B6 FUEL, lit amber"},
    {6208, ann_lamp_w(2, 6), ann_cell_h, ann_lamp<2, 6>, "ANN C6 ELEC, lit amber"},
    {6224, ann_lamp_w(0, 7), ann_cell_h, ann_lamp<0, 7>, "ANN A7 ICE PROP, lit amber"},
    {6240, ann_lamp_w(3, 7), ann_cell_h, ann_lamp<3, 7>, "ANN D7 AIR COND, lit amber"},
    {6256, ann_lamp_w(0, 8), ann_cell_h, ann_lamp<0, 8>, "ANN A8 PARK BRK ON, lit amber"},
    {6272, ann_lamp_w(2, 8), ann_cell_h, ann_lamp<2, 8>, "ANN C8 EMER LTS UNARMED, lit amber"},
    {6288, ann_lamp_w(0, 9), ann_cell_h, ann_lamp<0, 9>, "ANN A9 A-SKID INOP, lit amber"},
    {6293, ann_lamp_w(3, 9), ann_cell_h, ann_lamp<3, 9>, "ANN D9 DOORS, lit amber"},
    {8192, 69, 123, draw_ind, "IND background: the fourteen captions unlit"},
    {8208, ind_cell_w, ind_cell_h(0), ind_lamp<1, 1>, "IND FI STOP, lit blue"},
    {8224, ind_cell_w, ind_cell_h(4), ind_lamp<0, 5>, "IND L APR, lit green"},
    {8240, ind_cell_w, ind_cell_h(4), ind_lamp<1, 5>, "IND R APR, lit green"},
    {8256, ind_cell_w, ind_cell_h(5), ind_lamp<0, 6>, "IND AUTOCOARSEN HIGH, lit green"},
    {8272, ind_cell_w, ind_cell_h(5), ind_lamp<1, 6>, "IND AUTOCOARSEN LOW, lit green"},
    {8288, ind_cell_w, ind_cell_h(6), ind_lamp<0, 7>, "IND L IGN, lit amber"},
    {8304, ind_cell_w, ind_cell_h(6), ind_lamp<1, 7>, "IND R IGN, lit amber"},
    {8320, ind_cell_w, ind_cell_h(1), ind_lamp<0, 2>, "IND L BETA, lit green"},
    {8336, ind_cell_w, ind_cell_h(1), ind_lamp<1, 2>, "IND R BETA, lit green"},
    {8448, 80, 140, draw_gear,
     "GEAR background: LDG GEAR panel, lamp windows, lever slot, DOWN LOCK REL, TEST"},
    {8464, lever_w, lever_h, [](Canvas& c) { gear_lever(c, false); }, "GEAR lever, down", keyed},
    {8465, lever_w, lever_h, [](Canvas& c) { gear_lever(c, true); }, "GEAR lever, up", keyed},
    {8480, lever_w, lever_h, [](Canvas& c) { gear_knob_lit(c, false); },
     "GEAR lever knob lit red, lever down", keyed},
    {8481, lever_w, lever_h, [](Canvas& c) { gear_knob_lit(c, true); },
     "GEAR lever knob lit red, lever up", keyed},
    {8496, gear_lamp_w, gear_lamp_h, [](Canvas& c) { lit_lens(c, "LEFT", green); },
     "GEAR LEFT down lamp, lit green"},
    {8512, gear_lamp_w, gear_lamp_h, [](Canvas& c) { lit_lens(c, "NOSE", green); },
     "GEAR NOSE down lamp, lit green"},
    {8528, gear_lamp_w, gear_lamp_h, [](Canvas& c) { lit_lens(c, "RIGHT", green); },
     "GEAR RIGHT down lamp, lit green"},
    {8544, 57, 29, draw_gpws, "GPWS background: unit face with TERRAIN and BELOW G/S INHIBIT dark"},
    {8560, below_gs_w, gpws_lamp_h, [](Canvas& c) { below_gs_lens(c, 0, 0, true); },
     "GPWS BELOW G/S over INHIBIT, lit amber"},
    {8576, terrain_w, gpws_lamp_h, [](Canvas& c) { lit_lens(c, "TERRAIN", red); },
     "GPWS TERRAIN, lit red"},
    {8704, 29, 29, draw_gop, "GOP background: a dark square lamp"},
    {8720, 29, 29, [](Canvas& c) {
       fill(c, lamp_frame);
       caption_lens(c, 1, 1, c.width() - 2, c.height() - 2, "GND\nOP", green, true, 2);
     }, "GOP GND OP, lit green"},
    {9584, 261, 196, draw_tcas, "TCAS background: bezel, keys and knobs around a dark screen"},
    {9600, screen_w, screen_h, tcas_standby, "TCAS screen: standby, WX-STBY over TCAS-OFF"},
    {9601, screen_w, screen_h, tcas_traffic, "TCAS screen: traffic picture, range 10"},
    {9602, screen_w, screen_h, tcas_test, "TCAS screen: TCAS TEST with four intruders, range 5"},
}};

}  // namespace
