// panelhost sounds: loads the module as the simulator would and lists the
// thirteen voices: file, source format, converted size and state.
#include <cstdio>

#include "host/cli.h"
#include "host/error.h"
#include "host/host.h"
#include "host/voices.h"

namespace {

struct VoiceRow {
  std::string state = "none";
  std::string format = "-";
  std::string bytes = "-";
  std::string reason;
};

}  // namespace

int cmd_sounds(Args args) {
  if (wants_help(args)) {
    std::printf(
        "usage: panelhost sounds [--module FILE.gau] [--no-window]\n"
        "Loads the module (its wave files are gauges/KALVER/*.wav of the simulator\n"
        "folder that holds its gauges folder) and lists its thirteen voices: handle,\n"
        "file, source format, 16-bit PCM bytes and\n"
        "state: ready (buffer filled), silent (file unreadable) or none (no file or no\n"
        "sound device). --no-window names no main window, so no sound device opens.\n");
    return 0;
  }
  std::string module = take_module_option(args);
  bool window = true;
  for (const std::string& a : args) {
    if (a == "--no-window")
      window = false;
    else
      throw HostError("unknown argument \"" + a + "\" (try panelhost sounds --help)");
  }
  Host host(module, window);
  VoiceRow rows[voice_count];
  for (size_t i = 0; i < voice_count; ++i) {
    for (const SoundEvent& e : host.sound_events()) {
      if (e.label != voice_files[i].file) continue;
      VoiceRow& r = rows[i];
      if (e.kind == SoundEvent::loaded) {
        r = {"ready", e.source_format, std::to_string(e.bytes), ""};
      } else if (e.kind == SoundEvent::load_failed) {
        r = {e.voice_made ? "silent" : "none", e.source_format.empty() ? "-" : e.source_format,
             "-", e.reason};
      }
    }
  }
  std::printf("%-16s %-36s %-32s %9s  %s\n", "voice", "file", "source format", "bytes", "state");
  for (size_t i = 0; i < voice_count; ++i) {
    const VoiceRow& r = rows[i];
    std::printf("%-16s %-36s %-32s %9s  %s%s%s\n", voice_files[i].name, voice_files[i].file,
                r.format.c_str(), r.bytes.c_str(), r.state.c_str(), r.reason.empty() ? "" : ": ",
                r.reason.c_str());
  }
  return 0;
}
