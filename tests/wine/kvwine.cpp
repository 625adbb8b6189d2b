// kvwine.exe: the Windows side of the Wine suite (tests/wine/suite.sh). It
// looks at the module as Windows sees it: the .gau through the Windows loader
// and its resources, and the sound subsystem (linked in from the same
// sources) through the real DirectSound, multimedia file functions and ACM.
//
//   kvwine bitmaps GAU          every bitmap id an element draws with: "id W H"
//   kvwine init GAU             load GAU, fill ImportTable, time module_init
//   kvwine voices [--window W]  module_init in the current folder: each voice
//   kvwine wave IN OUT          the loader's samples of one wave file
//   kvwine marker [HZ]          plays an 80 ms tone (3000 Hz) through DirectSound and
//                               prints the clock reading of its start
//   kvwine version FILE         FILE's version resource as Windows reads it: the fixed
//                               part, then every string of its first translation
//
// Output is one fact per line, for the suite to compare; the exit status is
// 0, or 2 with a one-line reason on bad input.
#include <windows.h>
#include <mmsystem.h>
#include <winver.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frame/catalogue.h"
#include "sound/voice.h"

namespace {

int usage(FILE* to) {
  std::fprintf(to,
               "usage: kvwine bitmaps GAU | init GAU | voices [--window title|fs98|mscfs|none]"
               " | wave IN OUT | marker [HZ] | version FILE\n");
  return to == stdout ? 0 : 2;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "kvwine: %s\n", what.c_str());
  return 2;
}

HMODULE load_module(const char* path, ModuleLinkage*& linkage, ImportTableRecord*& imports) {
  HMODULE h = LoadLibraryA(path);
  if (h == nullptr) return nullptr;
  linkage = reinterpret_cast<ModuleLinkage*>(GetProcAddress(h, "Linkage"));
  imports = reinterpret_cast<ImportTableRecord*>(GetProcAddress(h, "ImportTable"));
  if (linkage == nullptr || imports == nullptr) {
    FreeLibrary(h);
    return nullptr;
  }
  return h;
}

// The ids an element draws with: an icon's frames are consecutive ids from
// its bitmap; a moving image and a sprite show through the next id's window.
void walk(Element* e, std::set<int32_t>& ids) {
  if (e->bitmap >= 0) {
    uint32_t count = 1;
    if (e->kind == icon) count = reinterpret_cast<IconElement*>(e)->frame_count;
    if (e->kind == moving_image || e->kind == sprite) count = 2;
    for (uint32_t i = 0; i < count; ++i) ids.insert(e->bitmap + static_cast<int32_t>(i));
  }
  if (e->children != nullptr)
    for (Element* const* c = e->children; *c != nullptr; ++c) walk(*c, ids);
}

int cmd_bitmaps(const char* path) {
  ModuleLinkage* linkage = nullptr;
  ImportTableRecord* imports = nullptr;
  HMODULE h = load_module(path, linkage, imports);
  if (h == nullptr) return fail(std::string(path) + ": not a gauge module");
  std::set<int32_t> ids;
  for (GaugeHeader* const* g = linkage->gauges; *g != nullptr; ++g)
    if ((*g)->elements != nullptr)
      for (Element* const* e = (*g)->elements; *e != nullptr; ++e) walk(*e, ids);
  for (int32_t id : ids) {
    HANDLE image = LoadImageA(h, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (image == nullptr) {
      std::printf("%" PRId32 " missing\n", id);
      continue;
    }
    BITMAP info{};
    GetObjectA(image, sizeof info, &info);
    std::printf("%" PRId32 " %ld %ld\n", id, info.bmWidth, info.bmHeight);
    DeleteObject(image);
  }
  FreeLibrary(h);
  return 0;
}

// A host that answers every service and keeps nothing.
uint32_t KV_CALL list_service(Element*) { return 0; }
uint32_t KV_CALL list_service_value(Element*, uint32_t) { return 0; }
void KV_CALL key_service(uint32_t, int32_t) {}
void KV_CALL variable_service(HostVariable*) {}

HostPanelTable quiet_host() {
  HostPanelTable t{};
  t.list_query = t.list_initialize = t.list_update = t.list_plot = t.list_kill = list_service;
  t.list_install = t.list_generate = list_service_value;
  t.send_key_event = key_service;
  t.register_variable = t.refresh_variable = variable_service;
  return t;
}

LRESULT CALLBACK window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(w, msg, wp, lp);
}

// A hidden top-level window, as the simulator's main window would be.
HWND open_window(const char* class_name, const char* title) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = class_name;
  RegisterClassA(&wc);
  return CreateWindowA(class_name, title, WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                       wc.hInstance, nullptr);
}

double elapsed_ms(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
         static_cast<double>(f.QuadPart);
}

// The .gau itself: found by the Windows loader, ImportTable filled, init and
// deinit timed. Runs in the simulator's folder (the voices are relative).
int cmd_init(const char* path) {
  HWND w = open_window("FS98MAIN", "panel");
  if (w == nullptr) return fail("cannot create the FS98MAIN window (no display?)");
  ModuleLinkage* linkage = nullptr;
  ImportTableRecord* imports = nullptr;
  HMODULE h = load_module(path, linkage, imports);
  if (h == nullptr) return fail(std::string(path) + ": not a gauge module");
  static HostPanelTable table = quiet_host();
  imports->panels.address = &table;
  LARGE_INTEGER t0, t1, t2;
  QueryPerformanceCounter(&t0);
  linkage->init();
  QueryPerformanceCounter(&t1);
  linkage->deinit();
  QueryPerformanceCounter(&t2);
  std::printf("module_init_ms %.1f\nmodule_deinit_ms %.1f\n", elapsed_ms(t0, t1),
              elapsed_ms(t1, t2));
  FreeLibrary(h);
  DestroyWindow(w);
  return 0;
}

const std::pair<const char*, Voice**> voice_handles[] = {
    {"FAN", &voice_fan},
    {"DC_GEN", &voice_dc_gen},
    {"ap_warn", &voice_ap_warn},
    {"CS", &voice_cs},
    {"pullup", &voice_pullup},
    {"terrain", &voice_terrain},
    {"too_low_terrain", &voice_too_low_terrain},
    {"too_low_gear", &voice_too_low_gear},
    {"too_low_flap", &voice_too_low_flap},
    {"sink_rate", &voice_sink_rate},
    {"glide_slope", &voice_glide_slope},
    {"tcas", &voice_tcas},
    {"alt", &voice_alt},
};

// Whether the buffer holds exactly the voice's samples.
bool buffer_matches(Voice* v) {
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t l1 = 0, l2 = 0;
  if (platform_buffer_lock(v->buffer, 0, v->size, &r1, &l1, &r2, &l2, 0) != platform_ok)
    return false;
  bool same = l1 + l2 == v->size && std::memcmp(r1, v->samples, l1) == 0 &&
              (l2 == 0 || std::memcmp(r2, v->samples + l1, l2) == 0);
  platform_buffer_unlock(v->buffer, r1, l1, r2, l2);
  return same;
}

// The module's start-up as linked from its sources: which window the device
// opened on, and what became of each of the thirteen voices.
int cmd_voices(const std::string& window) {
  HWND w = nullptr;
  if (window == "title") w = open_window("KVOTHER", "Microsoft Flight Simulator 2000");
  else if (window == "fs98") w = open_window("FS98MAIN", "panel");
  else if (window == "mscfs") w = open_window("MSCFSMAIN", "panel");
  else if (window != "none") return fail("--window takes title, fs98, mscfs or none, got \"" +
                                         window + "\"");
  if (window != "none" && w == nullptr) return fail("cannot create the window (no display?)");
  LARGE_INTEGER t0, t1;
  QueryPerformanceCounter(&t0);
  module_init();
  QueryPerformanceCounter(&t1);
  std::printf("device %s\n", sound_device != nullptr ? "open" : "none");
  for (auto [name, handle] : voice_handles) {
    Voice* v = *handle;
    if (v == nullptr) {
      std::printf("voice %s none\n", name);
    } else if (!v->loaded) {
      std::printf("voice %s silent\n", name);
    } else {
      std::printf("voice %s ready %u ch %" PRIu32 " Hz %u bits %" PRIu32 " bytes buffer %s\n",
                  name, v->format.channels, v->format.samples_per_sec, v->format.bits_per_sample,
                  v->size,
                  v->buffer == nullptr ? "none" : (buffer_matches(v) ? "filled" : "differs"));
    }
  }
  if (voice_ap_warn != nullptr && voice_ap_warn->buffer != nullptr) {
    // One play through the real device: it starts and reports playing.
    voice_play(voice_ap_warn, 0, 0);
    uint32_t status = 0;
    platform_buffer_get_status(voice_ap_warn->buffer, &status);
    std::printf("ap_warn plays %s\n", (status & platform_status_playing) ? "yes" : "no");
    voice_stop(voice_ap_warn);
  }
  if (voice_dc_gen != nullptr && voice_dc_gen->buffer != nullptr) {
    // The gauges play a looping voice at every pre-update: it goes on where
    // it is. A stop rewinds it, and the next play starts from the beginning.
    PlatformSoundBuffer b = voice_dc_gen->buffer;
    uint32_t before = 0, after = 0, status = 0, stopped_at = 1;
    voice_play(voice_dc_gen, 0, 1);
    Sleep(150);
    platform_buffer_get_position(b, &before, nullptr);
    voice_play(voice_dc_gen, 0, 1);
    platform_buffer_get_position(b, &after, nullptr);
    platform_buffer_get_status(b, &status);
    std::printf("DC_GEN replayed goes on %s\n",
                before > 0 && after >= before && (status & platform_status_looping) ? "yes" : "no");
    voice_stop(voice_dc_gen);
    platform_buffer_get_status(b, &status);
    platform_buffer_get_position(b, &stopped_at, nullptr);
    std::printf("DC_GEN stopped rewinds %s\n",
                !(status & platform_status_playing) && stopped_at == 0 ? "yes" : "no");
  }
  module_deinit();
  std::printf("after deinit device %s\n", sound_device != nullptr ? "open" : "none");
  std::printf("module_init_ms %.1f\n", elapsed_ms(t0, t1));
  if (w != nullptr) DestroyWindow(w);
  return 0;
}

// A marker for a recording made outside Wine: an 80 ms tone of `hz` played
// through the sound device as the module plays its voices, and the clock
// reading at its start. A recording's time and the module's clock meet there.
int cmd_marker(int hz) {
  HWND w = open_window("FS98MAIN", "panel");
  if (w == nullptr) return fail("cannot create the FS98MAIN window (no display?)");
  PlatformSoundDevice device = nullptr;
  if (platform_sound_create(&device) != platform_ok) return fail("no sound device");
  if (platform_sound_set_cooperative_level(device, reinterpret_cast<PlatformWindow>(w),
                                           platform_cooperative_normal) != platform_ok)
    return fail("cooperative level refused");
  constexpr uint32_t rate = 44100, count = rate * 80 / 1000;
  std::vector<int16_t> tone(count);
  for (uint32_t i = 0; i < count; ++i)
    tone[i] = static_cast<int16_t>(16000 * std::sin(2 * 3.14159265358979 * hz * i / rate));
  PlatformWaveFormat format{1, 1, rate, rate * 2, 2, 16, 0};
  PlatformBufferDesc desc{platform_buffer_desc_early_size, voice_buffer_flags, count * 2, 0,
                          &format};
  PlatformSoundBuffer b = nullptr;
  if (platform_buffer_create(device, &desc, &b, "marker") != platform_ok)
    return fail("cannot create the marker's buffer");
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t l1 = 0, l2 = 0;
  if (platform_buffer_lock(b, 0, count * 2, &r1, &l1, &r2, &l2, 0) != platform_ok)
    return fail("cannot lock the marker's buffer");
  std::memcpy(r1, tone.data(), l1);
  if (l2) std::memcpy(r2, reinterpret_cast<uint8_t*>(tone.data()) + l1, l2);
  platform_buffer_unlock(b, r1, l1, r2, l2);
  Sleep(300);  // the device's stream gets going
  DWORD at = timeGetTime();
  platform_buffer_play(b, 0);
  std::printf("marker_clock_ms %lu\n", static_cast<unsigned long>(at));
  std::fflush(stdout);
  Sleep(500);
  platform_buffer_release(b);
  platform_sound_release(device);
  DestroyWindow(w);
  return 0;
}

// The version resource through the system's version functions, as the file
// properties dialog reads it.
int cmd_version(const char* path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return fail(std::string(path) + ": no version resource");
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path, 0, size, data.data()))
    return fail(std::string(path) + ": the version resource cannot be read");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
      length < sizeof *fixed || fixed->dwSignature != 0xFEEF04BD)
    return fail(std::string(path) + ": the version resource has no fixed part");
  std::printf("file_version %d.%d.%d.%d\n", HIWORD(fixed->dwFileVersionMS),
              LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
              LOWORD(fixed->dwFileVersionLS));
  std::printf("product_version %d.%d.%d.%d\n", HIWORD(fixed->dwProductVersionMS),
              LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
              LOWORD(fixed->dwProductVersionLS));
  std::printf("file_type %s\n", fixed->dwFileType == VFT_DLL   ? "dll"
                                : fixed->dwFileType == VFT_APP ? "app"
                                                               : "other");
  WORD* translation = nullptr;
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < 4)
    return fail(std::string(path) + ": the version resource has no translation");
  std::printf("translation %04x %u\n", translation[0], translation[1]);
  char block[64];
  for (const char* name : {"FileDescription", "FileVersion", "InternalName", "OriginalFilename",
                           "ProductName", "ProductVersion"}) {
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                  translation[1], name);
    char* text = nullptr;
    if (VerQueryValueA(data.data(), block, reinterpret_cast<void**>(&text), &length) && length > 0)
      std::printf("%s %s\n", name, text);
    else
      std::printf("%s (none)\n", name);
  }
  return 0;
}

}  // namespace

// The loader's samples of one wave file, shared with the native side.
int wave_dump(const char* in, const char* out);

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr);
  std::string verb = argv[1];
  if (verb == "--help" || verb == "-h") return usage(stdout);
  if (verb == "bitmaps" && argc == 3) return cmd_bitmaps(argv[2]);
  if (verb == "init" && argc == 3) return cmd_init(argv[2]);
  if (verb == "voices" && argc == 2) return cmd_voices("fs98");
  if (verb == "voices" && argc == 4 && std::strcmp(argv[2], "--window") == 0)
    return cmd_voices(argv[3]);
  if (verb == "wave" && argc == 4) return wave_dump(argv[2], argv[3]);
  if (verb == "version" && argc == 3) return cmd_version(argv[2]);
  if (verb == "marker" && argc == 2) return cmd_marker(3000);
  if (verb == "marker" && argc == 3 && std::atoi(argv[2]) > 0) return cmd_marker(std::atoi(argv[2]));
  std::fprintf(stderr, "kvwine: bad arguments to \"%s\"\n", verb.c_str());
  return usage(stderr);
}
