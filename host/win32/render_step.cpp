// The scenario command `render` in the Windows host: drawing is the native
// host's.
#include "host/error.h"
#include "host/render_step.h"

void render_step(Host&, const std::string& png_path, const std::string&) {
  throw HostError("render " + png_path + ": drawing is not available in the Windows host");
}
