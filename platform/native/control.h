// The native platform's controls for the host that runs the module: the clock
// source, the main window, and the sound device's event log and mix.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The clock reads the value set here until real time is asked for. It starts
// at 100000 ms. Setting or advancing it advances the mix to the new reading
// (rendering it when recording).
void native_clock_set(uint32_t ms);
void native_clock_advance(uint32_t ms);
// Real time: the monotonic clock, starting from the present reading.
void native_clock_use_realtime(bool on);

// The folder relative file names are resolved against, as the simulator's own
// current folder is its installation folder. Empty: the process's current
// folder.
void native_set_current_folder(const std::string& folder);

// The host's main window, which the module's window lookup finds. No window,
// no sound device.
void native_window_set(const std::string& title, const std::string& class_name);
void native_window_clear();

// What the sound device saw, in order. `label` is the wave file a buffer was
// made from (as the module named it, e.g. "gauges\KALVER\FAN.wav").
struct SoundEvent {
  enum Kind { loaded, load_failed, volume_set, play, stop, released } kind;
  std::string label;
  std::string reason;     // load_failed: why
  int32_t volume = 0;     // volume_set: the value asked
  bool refused = false;   // volume_set: outside 0..-10000, nothing changed
  uint32_t flags = 0;     // play: 1 looping, 0 once
  // play: the volume last asked for the buffer before it, refused or not
  // (the module's level); none when it was never set.
  std::optional<int32_t> level;
  uint32_t clock_ms = 0;  // the platform clock at the event
  // loaded and load_failed: the file's format as the converter saw it (empty
  // when it was never reached), and the 16-bit PCM bytes of a loaded voice.
  std::string source_format;
  uint32_t bytes = 0;
  // load_failed: the module made a voice (the file was opened) that stays
  // silent; false when the voice is none (no file, no sound device).
  bool voice_made = false;
};
// The log so far; a load still in progress is settled first.
const std::vector<SoundEvent>& native_sound_events();
void native_sound_events_clear();
// "loaded", "load_failed", "volume_set", "play", "stop", "released".
const char* sound_event_kind_name(SoundEvent::Kind k);

// The log keeps everything until the host says what its readers can still
// ask for, so that it stays flat over long runs. native_sound_events_forget:
// every reader has passed the events before index `before`, and of the play
// and stop requests from there on the readers can still ask for the first
// `requests` one by one (a scenario runner: its lines left, plus the few an
// "expect no voice" describes). Those events go; past the last request kept,
// events go as they are logged, their requests only counted
// (native_sound_requests_forgotten), until `before` reaches the log's end.
// Events move to the front: a reader's index goes back by `before`, and one
// at the end stays at the (new) end. Call it after each frame and step, once
// the readers (a trace) have taken what they write.
void native_sound_events_forget(size_t before, size_t requests);
uint64_t native_sound_requests_forgotten();

// The live buffers of the sound device, in creation order.
struct NativeBufferView {
  std::string label;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  uint32_t bytes = 0;
  bool playing = false;
  bool looping = false;
  uint32_t position = 0;  // bytes
  int32_t volume = 0;
  std::vector<uint8_t> data;  // copied only when asked
};
std::vector<NativeBufferView> native_buffers(bool with_data = false);

// Records the mix (44100 Hz, 16-bit stereo) to a WAV file from now until
// native_record_stop; the mix advances with the clock, and a clock set
// forward is recorded as the mix of that time (silence when nothing plays).
// Every write is checked. A failed one, or a recording about to pass the
// 4 GB a WAV file can hold (about 6 h 45 min), ends the recording there: the
// rest of the mix is not written, and the header says what was.
// native_record_start answers false when the file cannot be written;
// native_record_stop answers false when the recording is not whole;
// native_record_error() then says why, in a line for the user ("writing the
// recording: No space left on device"). A reset clears it.
bool native_record_start(const std::string& path);
bool native_record_stop();
const std::string& native_record_error();
constexpr uint32_t native_mix_rate = 44100;

// The live output (a host that plays the mix through a sound card): while a
// sink is set, every frame the mix advances by is mixed and handed to it as
// well, 16-bit stereo at native_mix_rate in chunks, on the thread that moved
// the mix, beside any recording. native_mix_now brings the mix up to the
// present clock reading (real time moves on by itself). A reset clears the
// sink.
using NativeLiveSink = void (*)(const int16_t* frames, size_t count, void* context);
void native_live_output(NativeLiveSink sink, void* context);
void native_mix_now();

// Failures the tests switch on to reach the module's failure paths.
struct NativeFaults {
  bool sound_create = false;
  bool cooperative_level = false;
  bool buffer_create = false;
  bool buffer_lock = false;
  bool lock_in_two_regions = false;  // not a failure: a lock yields two halves
  bool convert_open = false;
  bool convert_size = false;
  bool convert_prepare = false;
  bool convert_run = false;
  bool file_get_info = false;
  bool file_set_info = false;
  int64_t file_advance_fail_from = -1;  // a read error at this file offset: refills there fail
};
void native_faults_set(const NativeFaults& f);

// What is open right now: a load that failed must leave these as they were.
struct NativeResources {
  int files = 0;
  int streams = 0;
  int prepared_headers = 0;
  int devices = 0;
  int buffers = 0;
};
NativeResources native_resources();

// Back to the state of a freshly started machine: clock 100000, no window, no
// events, no recording, no faults, the process's current folder. The host
// calls it before loading a module.
void native_platform_reset();
