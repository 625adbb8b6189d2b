// The records the host reads: gauge headers, elements, host-variable slots,
// nonlinearity tables, failure lists, mouse rectangles and the exported module
// records. Every record is a standard-layout aggregate in the field order the
// host expects; gauges define them as constant-initialised static data.
// docs/abi.md gives every field's offset on 32-bit Windows and on 64-bit Linux.
#pragma once

#include <cstddef>
#include <cstdint>

// The calling convention of every callback, routine and service crossing the
// module boundary.
#if defined(_WIN32) && !defined(_WIN64)
#define KV_CALL __stdcall
#else
#define KV_CALL
#endif

#if defined(_WIN32)
#define KV_EXPORT extern "C" __declspec(dllexport)
#else
#define KV_EXPORT extern "C" __attribute__((visibility("default")))
#endif

struct Element;
struct GaugeHeader;
struct HostVariable;

enum ElementKind : uint32_t {
  static_image = 0,
  needle = 1,
  string = 2,
  slider = 3,
  icon = 4,
  moving_image = 5,
  sprite = 6,
};

// Run-time image flag: the element is neither drawn nor asked for values.
inline constexpr uint32_t hidden = 0x40000000u;

struct Point {
  int32_t x;
  int32_t y;
};

// The slot of one host variable. The module sets the token; the host fills the
// rest. `current` is 64 bits: a double, or for integer tokens an integer in the
// low 32 bits.
struct HostVariable {
  uint32_t token;
  void* host_ref;
  uint32_t host_type;
  union {
    double current;
    uint32_t current_u32;  // low 32 bits on a little-endian machine
  };
  double previous;
};

struct NonlinearityEntry {
  Point point;
  double value;
  double degrees;  // host-owned
};

struct FailureRecord {
  uint32_t key;
  uint32_t action;
  uint32_t reserved;
};

using ElementCallback = double(KV_CALL*)(Element*);
using GaugeCallback = void(KV_CALL*)(GaugeHeader*, int32_t service, uint32_t extra);
using MouseFunction = int32_t(KV_CALL*)(const Point* click, uint32_t mouse_flags);
using GenericRoutine = void(KV_CALL*)();
using GenericRoutineValue = void(KV_CALL*)(uint32_t);

// The head every element kind starts with.
struct Element {
  ElementKind kind;
  int32_t bitmap;  // resource id, -1 for a string
  Point position;
  Point previous_position;  // host-owned
  Point offset;             // needle pivot / sprite texture centre
  GaugeHeader* owner;
  Element* previous;  // host-owned
  Element* const* children;  // null-terminated, or none
  const FailureRecord* failures;
  uint32_t image_flags;
  uint32_t special_flags;
  uint32_t reserved;
};

struct StaticImageElement {
  Element head;
};

struct NeedleElement {
  Element head;
  HostVariable var;
  NonlinearityEntry* table;
  uint32_t table_count;
  uint32_t max_turn_deg;  // per update; 0 = no limit
  ElementCallback callback;
};

struct StringElement {
  Element head;
  HostVariable vars[3];
  char* text;  // host-owned: the host allocates it
  int32_t box_w;
  int32_t box_h;
  uint32_t text_colour;
  uint32_t background_colour;
  uint32_t highlight_colour;
  char font_face[32];
  uint32_t font_weight;
  uint32_t charset;
  uint32_t format_flags;
  uint32_t char_count;
  ElementCallback callback;
};

struct SliderElement {
  Element head;
  HostVariable x_var;
  double x_scale;
  HostVariable y_var;
  double y_scale;
  ElementCallback x_callback;
  ElementCallback y_callback;
};

struct IconElement {
  Element head;
  HostVariable var;
  uint32_t switch_type;
  uint32_t frame_count;
  ElementCallback callback;
};

struct MovingImageElement {
  Element head;
  HostVariable x_var;
  double x_min;
  double x_max;
  HostVariable y_var;
  double y_min;
  double y_max;
  ElementCallback x_callback;
  ElementCallback y_callback;
};

struct SpriteElement {
  Element head;
  HostVariable x_var;
  double x_scale;
  HostVariable y_var;
  double y_scale;
  HostVariable rot_var;
  double rot_scale;
  float texture_scale_x;
  float texture_scale_y;
  ElementCallback x_callback;
  ElementCallback y_callback;
  ElementCallback rot_callback;
};

enum MouseRectKind : uint32_t {
  end_of_list = 0,
  parent = 1,
  child = 2,
  end_parent = 3,
  tooltip = 4,
};

struct MouseRect {
  MouseRectKind kind;
  int32_t x, y, w, h;
  int32_t cursor;
  uint32_t help_id;
  uint32_t mouse_flags;
  uint32_t key_event;  // 0 for none; 1 on a tooltip
  union {
    MouseFunction function;
    const char* tooltip_text;
  };
  void* argument;  // TooltipArgs* on a tooltip
};

struct TooltipArgs {
  HostVariable var;
  double scale;
};

struct GaugeHeader {
  uint32_t version;  // 800
  const char* name;
  Element* const* elements;  // exactly one root, then null
  GenericRoutine query;
  GenericRoutineValue install;
  GenericRoutine initialize;
  GenericRoutine update;
  GenericRoutineValue generate;
  GenericRoutine draw;
  GenericRoutine kill;
  uint32_t reserved;
  uint32_t default_size_mm;
  void* host_context;   // host-owned
  uint32_t host_state;  // host-owned
  MouseRect* mouse_rects;
  GaugeCallback callback;
  uint32_t user_data;
  void* host_link;       // host-owned
  uint32_t host_flags;   // host-owned
};

// The host's table of panel services. Only the numbered slots are used.
using ListService = uint32_t(KV_CALL*)(Element*);
using ListServiceValue = uint32_t(KV_CALL*)(Element*, uint32_t);
using KeyEventService = void(KV_CALL*)(uint32_t event, int32_t value);
using VariableService = void(KV_CALL*)(HostVariable*);

struct HostPanelTable {
  void* slots_0_23[24];
  ListService list_query;              // 24
  ListServiceValue list_install;       // 25
  ListService list_initialize;         // 26
  ListService list_update;             // 27
  ListServiceValue list_generate;      // 28
  ListService list_plot;               // 29
  void* slot_30;
  ListService list_kill;               // 31
  void* slots_32_35[4];
  KeyEventService send_key_event;      // 36
  void* slot_37;
  VariableService register_variable;   // 38
  void* slot_39;
  VariableService refresh_variable;    // 40
  void* slots_41_47[7];
};

struct ImportEntry {
  uint32_t id;
  void* address;
};

inline constexpr uint32_t import_panels_id = 0x0F;

struct ImportTableRecord {
  ImportEntry panels;  // id 0x0F; the host writes its HostPanelTable here
  ImportEntry end;     // (0, null)
};

inline constexpr int gauge_count = 49;

struct ModuleLinkage {
  uint32_t module_id;  // 0x13
  GenericRoutine init;
  GenericRoutine deinit;
  uint32_t flags;
  uint32_t status;
  uint32_t version;  // 0x800
  GaugeHeader* gauges[gauge_count + 1];
};

// Gauge callback services the module acts on.
inline constexpr int32_t service_install = 2;
inline constexpr int32_t service_pre_update = 6;

#if defined(_WIN32) && !defined(_WIN64)
// The 32-bit Windows layout the simulator reads.
static_assert(sizeof(void*) == 4);
static_assert(offsetof(HostVariable, host_ref) == 4);
static_assert(offsetof(HostVariable, host_type) == 8);
static_assert(offsetof(HostVariable, current) == 16);
static_assert(offsetof(HostVariable, previous) == 24);
static_assert(sizeof(HostVariable) == 32);
static_assert(sizeof(NonlinearityEntry) == 24 && offsetof(NonlinearityEntry, value) == 8);
static_assert(sizeof(FailureRecord) == 12);
static_assert(offsetof(Element, bitmap) == 4);
static_assert(offsetof(Element, position) == 8);
static_assert(offsetof(Element, previous_position) == 16);
static_assert(offsetof(Element, offset) == 24);
static_assert(offsetof(Element, owner) == 32);
static_assert(offsetof(Element, previous) == 36);
static_assert(offsetof(Element, children) == 40);
static_assert(offsetof(Element, failures) == 44);
static_assert(offsetof(Element, image_flags) == 48);
static_assert(offsetof(Element, special_flags) == 52);
static_assert(offsetof(Element, reserved) == 56);
static_assert(sizeof(Element) == 60);
static_assert(offsetof(NeedleElement, var) == 64);
static_assert(offsetof(NeedleElement, table) == 96);
static_assert(offsetof(NeedleElement, callback) == 108);
static_assert(sizeof(NeedleElement) == 112);
static_assert(offsetof(StringElement, vars) == 64);
static_assert(offsetof(StringElement, text) == 160);
static_assert(offsetof(StringElement, text_colour) == 172);
static_assert(offsetof(StringElement, font_face) == 184);
static_assert(offsetof(StringElement, font_weight) == 216);
static_assert(offsetof(StringElement, char_count) == 228);
static_assert(offsetof(StringElement, callback) == 232);
static_assert(sizeof(StringElement) == 240);
static_assert(offsetof(SliderElement, x_var) == 64);
static_assert(offsetof(SliderElement, x_scale) == 96);
static_assert(offsetof(SliderElement, y_var) == 104);
static_assert(offsetof(SliderElement, y_scale) == 136);
static_assert(offsetof(SliderElement, x_callback) == 144);
static_assert(sizeof(SliderElement) == 152);
static_assert(offsetof(IconElement, var) == 64);
static_assert(offsetof(IconElement, switch_type) == 96);
static_assert(offsetof(IconElement, frame_count) == 100);
static_assert(offsetof(IconElement, callback) == 104);
static_assert(sizeof(IconElement) == 112);
static_assert(offsetof(MovingImageElement, x_min) == 96);
static_assert(offsetof(MovingImageElement, y_var) == 112);
static_assert(offsetof(MovingImageElement, y_min) == 144);
static_assert(offsetof(MovingImageElement, x_callback) == 160);
static_assert(sizeof(MovingImageElement) == 168);
static_assert(offsetof(SpriteElement, x_scale) == 96);
static_assert(offsetof(SpriteElement, y_var) == 104);
static_assert(offsetof(SpriteElement, rot_var) == 144);
static_assert(offsetof(SpriteElement, rot_scale) == 176);
static_assert(offsetof(SpriteElement, texture_scale_x) == 184);
static_assert(offsetof(SpriteElement, x_callback) == 192);
static_assert(sizeof(SpriteElement) == 208);
static_assert(offsetof(MouseRect, key_event) == 32);
static_assert(offsetof(MouseRect, function) == 36);
static_assert(offsetof(MouseRect, argument) == 40);
static_assert(sizeof(MouseRect) == 44);
static_assert(sizeof(TooltipArgs) == 40);
static_assert(offsetof(GaugeHeader, name) == 4);
static_assert(offsetof(GaugeHeader, elements) == 8);
static_assert(offsetof(GaugeHeader, query) == 12);
static_assert(offsetof(GaugeHeader, kill) == 36);
static_assert(offsetof(GaugeHeader, reserved) == 40);
static_assert(offsetof(GaugeHeader, default_size_mm) == 44);
static_assert(offsetof(GaugeHeader, mouse_rects) == 56);
static_assert(offsetof(GaugeHeader, callback) == 60);
static_assert(offsetof(GaugeHeader, user_data) == 64);
static_assert(sizeof(GaugeHeader) == 76);
static_assert(offsetof(HostPanelTable, list_query) == 96);
static_assert(offsetof(HostPanelTable, list_kill) == 124);
static_assert(offsetof(HostPanelTable, send_key_event) == 144);
static_assert(offsetof(HostPanelTable, register_variable) == 152);
static_assert(offsetof(HostPanelTable, refresh_variable) == 160);
static_assert(sizeof(ImportTableRecord) == 16);
static_assert(offsetof(ModuleLinkage, version) == 20);
static_assert(offsetof(ModuleLinkage, gauges) == 24);
static_assert(sizeof(ModuleLinkage) == 24 + 50 * 4);
#endif
