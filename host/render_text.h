// A string element's text drawn as the simulator draws it: its box, colours
// and font, from the single-byte text of its buffer.
#pragma once

#include <optional>
#include <string>

#include "frame/records.h"
#include "host/render_bitmaps.h"

// The string's box at (sx, sy) device pixels per gauge pixel: the background
// colour (left out where it is the key colour of a transparent string), then
// the text in its colour, one line centred across and down. Text wider than
// the box is cut at its edges.
Surface text_image(const StringElement& s, const std::string& text, double sx, double sy);

// Where the text puts ink, in gauge pixels from the box's top-left corner,
// as text_image draws it at scale 1; none for text that puts none (spaces).
// Ink beyond 0..box_w or 0..box_h is cut off when drawn.
struct TextInk {
  double x0, y0, x1, y1;
};
std::optional<TextInk> text_ink(const StringElement& s, const std::string& text);

// The system font that stands in for a string's Windows font face.
const char* font_family(const char* face);
