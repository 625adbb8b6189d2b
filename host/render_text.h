// A string element's text drawn as the simulator draws it: its box, colours
// and font, from the single-byte text of its buffer.
#pragma once

#include <string>

#include "frame/records.h"
#include "host/render_bitmaps.h"

// The string's box at (sx, sy) device pixels per gauge pixel: the background
// colour (left out where it is the key colour of a transparent string), then
// the text in its colour, one line centred across and down. Text wider than
// the box is cut at its edges.
Surface text_image(const StringElement& s, const std::string& text, double sx, double sy);

// The system font that stands in for a string's Windows font face.
const char* font_family(const char* face);
