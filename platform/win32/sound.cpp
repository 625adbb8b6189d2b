// The sound device and its secondary buffers through DirectSound.
#include "platform/win32/records.h"

namespace {
// Device and buffer handles are the COM interface pointers themselves. Each successful create
// gives the caller one reference, to be given back by one release.
IDirectSound* device_of(PlatformSoundDevice d) { return reinterpret_cast<IDirectSound*>(d); }
IDirectSoundBuffer* buffer_of(PlatformSoundBuffer b) {
  return reinterpret_cast<IDirectSoundBuffer*>(b);
}
}  // namespace

PlatformResult platform_sound_create(PlatformSoundDevice* out) {
  IDirectSound* ds = nullptr;
  // A null device id selects the default sound device. SUCCEEDED decides whether a handle is
  // stored, because an HRESULT can be a success without being zero.
  HRESULT r = DirectSoundCreate(nullptr, &ds, nullptr);
  *out = SUCCEEDED(r) ? reinterpret_cast<PlatformSoundDevice>(ds) : nullptr;
  return r;
}

PlatformResult platform_sound_set_cooperative_level(PlatformSoundDevice d, PlatformWindow w,
                                                    uint32_t level) {
  return device_of(d)->SetCooperativeLevel(reinterpret_cast<HWND>(w), level);
}

// Buffers made from the device are released before it, as DirectSound destroys them along with the
// device.
void platform_sound_release(PlatformSoundDevice d) { device_of(d)->Release(); }

// The unnamed last parameter is not used here.
PlatformResult platform_buffer_create(PlatformSoundDevice d, const PlatformBufferDesc* desc,
                                      PlatformSoundBuffer* out, const char*) {
  IDirectSoundBuffer* b = nullptr;
  // The 20-byte description: DirectSound reads its size field and takes the
  // early form.
  HRESULT r = device_of(d)->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(desc), &b,
                                              nullptr);
  *out = SUCCEEDED(r) ? reinterpret_cast<PlatformSoundBuffer>(b) : nullptr;
  return r;
}

PlatformResult platform_buffer_lock(PlatformSoundBuffer b, uint32_t offset, uint32_t bytes,
                                    void** region1, uint32_t* length1, void** region2,
                                    uint32_t* length2, uint32_t flags) {
  DWORD l1 = 0, l2 = 0;
  // The buffer is circular, so a range that runs past its end comes back in two parts. In a buffer
  // of 1000 bytes, offset 900 and 300 bytes give 100 bytes at the end and 200 from the start.
  HRESULT r = buffer_of(b)->Lock(offset, bytes, region1, &l1, region2, &l2, flags);
  *length1 = l1;
  *length2 = l2;
  return r;
}

PlatformResult platform_buffer_unlock(PlatformSoundBuffer b, void* region1, uint32_t length1,
                                      void* region2, uint32_t length2) {
  // Takes the very pointers that the lock gave out, with the lengths actually written.
  return buffer_of(b)->Unlock(region1, length1, region2, length2);
}

PlatformResult platform_buffer_set_volume(PlatformSoundBuffer b, int32_t volume) {
  return buffer_of(b)->SetVolume(volume);
}

PlatformResult platform_buffer_play(PlatformSoundBuffer b, uint32_t flags) {
  return buffer_of(b)->Play(0, 0, flags);
}

// Stopping leaves the play position where it was, so playing a sound again from its start needs
// the position set to 0 first.
PlatformResult platform_buffer_stop(PlatformSoundBuffer b) { return buffer_of(b)->Stop(); }

PlatformResult platform_buffer_set_position(PlatformSoundBuffer b, uint32_t position) {
  return buffer_of(b)->SetCurrentPosition(position);
}

PlatformResult platform_buffer_get_position(PlatformSoundBuffer b, uint32_t* play,
                                            uint32_t* write) {
  DWORD p = 0, w = 0;
  HRESULT r = buffer_of(b)->GetCurrentPosition(&p, &w);
  // Either pointer may be null when the caller wants only the other position.
  if (play != nullptr) *play = p;
  if (write != nullptr) *write = w;
  return r;
}

PlatformResult platform_buffer_get_status(PlatformSoundBuffer b, uint32_t* status) {
  DWORD s = 0;
  HRESULT r = buffer_of(b)->GetStatus(&s);
  *status = s;
  return r;
}

void platform_buffer_release(PlatformSoundBuffer b) { buffer_of(b)->Release(); }
