// The scenario command `render FILE.png [GAUGE]`: what the host showed at its
// last frame, drawn to a PNG file.
#pragma once

#include <string>

class Host;

// One installed gauge, or with an empty name every installed gauge in install
// order, side by side in rows. The bitmaps come from KALVER.pack beside the
// module. Throws HostError for a gauge that is not installed or a file that
// cannot be read or written.
void render_step(Host& host, const std::string& png_path, const std::string& gauge);
