// The view's live sound (see view_audio.h).
#include "host/view/view_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/native/control.h"

namespace {
constexpr size_t ring_frames = native_mix_rate / 2;  // half a second at most
}

ViewAudio::ViewAudio() : ring_(2 * ring_frames) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("no audio (") + SDL_GetError() + ")";
    return;
  }
  if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
  SDL_AudioSpec want{}, have{};
  want.freq = static_cast<int>(native_mix_rate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = device_frames;
  want.callback = &ViewAudio::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error_ = std::string("no audio device (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The cushion: silence the device plays first, so that a callback a little
  // early still finds the mix it asks for.
  size_ = cushion_frames;
  std::fill(ring_.begin(), ring_.end(), int16_t{0});
  native_live_output(&ViewAudio::sink, this);
  SDL_PauseAudioDevice(device_, 0);
}

ViewAudio::~ViewAudio() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  native_live_output(nullptr, nullptr);
  SDL_UnlockAudioDevice(device_);
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ViewAudio::mix_now() { native_mix_now(); }

void ViewAudio::sink(const int16_t* frames, size_t count, void* self) {
  static_cast<ViewAudio*>(self)->push(frames, count);
}

void ViewAudio::push(const int16_t* frames, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (size_ == ring_frames) {  // the device stalled: the oldest go
      head_ = (head_ + 1) % ring_frames;
      --size_;
    }
    size_t at = (head_ + size_) % ring_frames;
    ring_[2 * at] = frames[2 * i];
    ring_[2 * at + 1] = frames[2 * i + 1];
    ++size_;
  }
}

void ViewAudio::callback(void* self_, uint8_t* stream, int len) {
  auto* self = static_cast<ViewAudio*>(self_);
  native_mix_now();  // SDL holds the device's lock here
  auto* out = reinterpret_cast<int16_t*>(stream);
  size_t want = static_cast<size_t>(len) / 4;
  // Ahead by more than the cushion and a callback (the machine's clock runs
  // faster than the card's): the surplus goes, so the delay stays short.
  size_t keep = cushion_frames + want;
  while (self->size_ > keep + want) {
    self->head_ = (self->head_ + 1) % ring_frames;
    --self->size_;
  }
  size_t n = std::min(want, self->size_);
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = self->ring_[2 * self->head_];
    out[2 * i + 1] = self->ring_[2 * self->head_ + 1];
    self->head_ = (self->head_ + 1) % ring_frames;
  }
  self->size_ -= n;
  std::memset(out + 2 * n, 0, (want - n) * 4);
  self->played_ += want;
}
