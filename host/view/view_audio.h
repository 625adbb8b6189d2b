// The view's live sound: the native mixer's output played through SDL2's
// audio device at the mix's own rate (44100 Hz, 16-bit stereo). The device's
// callback brings the mix up to the host clock's present reading and plays
// what it made, a short cushion behind: the mix follows the clock the frames
// run on, never the device's own count. The main thread holds the device's
// lock (ViewAudio::Lock) while it runs frames or touches the module, so the
// callback never mixes while the module works on its buffers.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <string>
#include <vector>

class ViewAudio {
 public:
  // Opens the default device and starts it; without one (or with SDL's audio
  // unavailable) the view is silent and error() says why.
  ViewAudio();
  ~ViewAudio();
  ViewAudio(const ViewAudio&) = delete;
  ViewAudio& operator=(const ViewAudio&) = delete;

  bool live() const { return device_ != 0; }
  const std::string& error() const { return error_; }
  const std::string& driver() const { return driver_; }

  // Brings the mix to the present reading: from the callback when live, by
  // the main thread once a frame when silent.
  void mix_now();

  // Frames handed to the device so far.
  uint64_t frames_played() const { return played_; }

  class Lock {
   public:
    explicit Lock(ViewAudio& a) : a_(a) {
      if (a_.device_) SDL_LockAudioDevice(a_.device_);
    }
    ~Lock() {
      if (a_.device_) SDL_UnlockAudioDevice(a_.device_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    ViewAudio& a_;
  };

  // The cushion the device plays behind the mix, in frames.
  static constexpr uint32_t cushion_frames = 441;  // 10 ms
  static constexpr uint16_t device_frames = 512;   // one callback: 11.6 ms

 private:
  static void callback(void* self, uint8_t* stream, int len);
  static void sink(const int16_t* frames, size_t count, void* self);
  void push(const int16_t* frames, size_t count);

  SDL_AudioDeviceID device_ = 0;
  std::string error_, driver_;
  std::vector<int16_t> ring_;  // stereo frames
  size_t head_ = 0, size_ = 0;
  uint64_t played_ = 0;
};
