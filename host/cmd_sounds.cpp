// panelhost sounds: loads the module as the simulator would and lists the
// thirteen voices: file, source format, converted size and state; with
// --export, writes each voice's converted sound as a plain WAV file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/cli.h"
#include "host/error.h"
#include "host/host.h"
#include "host/voices.h"
#include "platform/native/control.h"

namespace {

// The defaults describe a voice that no sound event mentions: state "none" and dashes in the
// columns. The reason is printed only when it is not empty.
struct VoiceRow {
  std::string state = "none";
  std::string format = "-";
  std::string bytes = "-";
  std::string reason;
};

// A buffer's PCM as a canonical 44-byte-header WAV file (format 1, the
// buffer's channels, rate and bits), which any player reads. Throws HostError
// naming the file and why it could not be written.
void write_pcm_wav(const std::string& path, const NativeBufferView& b) {
  // Bytes for one sample across all channels: 2 channels of 16 bits give 2 * (16 / 8) = 4.
  const uint16_t block = static_cast<uint16_t>(b.channels * (b.bits / 8));
  const auto data = static_cast<uint32_t>(b.data.size());
  uint8_t h[44];
  // WAV numbers are little-endian. Writing them byte by byte gives the same file whatever the
  // machine's byte order: 0x12345678 is stored as 78 56 34 12.
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto put16 = [&](int at, uint16_t v) {
    h[at] = static_cast<uint8_t>(v);
    h[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  std::memcpy(h, "RIFF", 4);
  // The RIFF size counts what follows this field, which is the 44-byte header less its first 8
  // bytes, plus the samples: 1000 bytes of data give 1036.
  put32(4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  // Length of the format chunk's body, the 16 bytes from offset 20 to 35.
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, b.channels);
  put32(24, b.rate);
  // Bytes a second: 22050 Hz in mono 16-bit gives 22050 * 2 = 44100.
  put32(28, b.rate * block);
  put16(32, block);
  put16(34, b.bits);
  std::memcpy(h + 36, "data", 4);
  put32(40, data);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw HostError(path + ": cannot write the WAV file (" + std::strerror(errno) + ")");
  bool ok = std::fwrite(h, 1, sizeof h, f) == sizeof h &&
            std::fwrite(b.data.data(), 1, b.data.size(), f) == b.data.size();
  // Kept now, because fclose may change errno before the message is built.
  int err = errno;
  // fclose flushes what stdio still buffers, so a full disk may show only here. Its error counts
  // only if the writes went well; otherwise the first error is the one reported.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) throw HostError(path + ": cannot write the WAV file (" + std::strerror(err) + ")");
}

// Writes DIR/NAME.wav for every ready voice; the voices not written are
// named on standard error. False when one was not.
bool export_voices(const std::string& dir) {
  std::error_code ec;
  // The result is not tested, since an existing folder also answers false. What counts is whether
  // the path is a folder afterwards; ec only supplies the reason for the message.
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir))
    throw HostError(dir + ": cannot make the folder for --export" +
                    (ec ? " (" + ec.message() + ")" : std::string(" (not a folder)")));
  std::vector<NativeBufferView> buffers = native_buffers(true);
  bool all = true;
  // A voice finds its buffer by label, which must equal the voice's file. The search does not stop
  // at a match, so the last buffer with that label is the one written.
  for (const VoiceFile& v : voice_files) {
    const NativeBufferView* b = nullptr;
    for (const NativeBufferView& candidate : buffers)
      if (candidate.label == v.file) b = &candidate;
    // Only 16-bit buffers with channels and a rate are written. A voice that fails this is
    // reported and skipped, and the loop goes on, so one missing sound does not hold back the
    // others.
    if (b == nullptr || b->bits != 16 || b->channels == 0 || b->rate == 0) {
      std::fprintf(stderr, "panelhost sounds: %s is not ready, not exported\n", v.name);
      all = false;
      continue;
    }
    write_pcm_wav((std::filesystem::path(dir) / (std::string(v.name) + ".wav")).string(), *b);
  }
  return all;
}

}  // namespace

int cmd_sounds(Args args) {
  if (printed_help(
        args,
        "usage: panelhost sounds [--module FILE.gau] [--no-window] [--export DIR]\n"
        "Loads the module (its wave files are gauges/KALVER/*.wav of the simulator\n"
        "folder that holds its gauges folder) and lists its thirteen voices: handle,\n"
        "file, source format, 16-bit PCM bytes and\n"
        "state: ready (buffer filled), silent (file unreadable) or none (no file or no\n"
        "sound device). --no-window names no main window, so no sound device opens.\n"
        "  --export DIR  also write each ready voice's converted sound, as the module\n"
        "                plays it, to DIR/VOICE.wav (made if missing): plain 16-bit PCM\n"
        "                that any player reads; exit status 1 if a voice was not ready\n"))
    return 0;
  // Taken out before parse_options, whose table here does not list --module.
  std::string module = take_module_option(args);
  const ParsedArgs p = parse_options(args, {{"--no-window"}, {"--export", nullptr, true}}, "sounds");
  if (!p.positional.empty())
    throw HostError("unknown argument \"" + p.positional[0] + "\" (try panelhost sounds --help)");
  const bool window = !p.has("--no-window");
  // These combinations are refused before the module is loaded, so a wrong command line costs no
  // load and creates no folder.
  if (!window && p.has("--export"))
    throw HostError("--export needs the sound device, which --no-window leaves closed");
  if (p.has("--export") && p.value("--export").empty()) throw HostError("--export needs a folder");
  // Loading the module produces the sound events read below, so the host must exist before the
  // table can be filled.
  Host host(module, window);
  VoiceRow rows[voice_count];
  // Events are matched to voices by file label and applied in order, so the last load or failure
  // of a voice decides its row. Other kinds of event change nothing.
  for (size_t i = 0; i < voice_count; ++i) {
    for (const SoundEvent& e : host.sound_events()) {
      if (e.label != voice_files[i].file) continue;
      VoiceRow& r = rows[i];
      if (e.kind == SoundEvent::loaded) {
        // The whole row is replaced, which also clears the reason an earlier failed load may have
        // left.
        r = {"ready", e.source_format, std::to_string(e.bytes), ""};
      } else if (e.kind == SoundEvent::load_failed) {
        // A failure with a voice made shows as "silent", one without as "none". A source format
        // that was read before the failure is still shown.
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
  // The table is printed first, so the states can be read even when the export throws or ends with
  // status 1.
  if (p.has("--export")) return export_voices(p.value("--export")) ? 0 : 1;
  return 0;
}
