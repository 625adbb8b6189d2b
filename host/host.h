// The replacement host: serves the module's panel services, holds the host
// variables, installs gauges, runs frames, delivers clicks and records what
// the module sends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/records.h"
#include "host/module.h"
#include "host/variables.h"
#include "platform/native/control.h"
#include "sound/main_window.h"

class SystemsModel;

struct KeyEvent {
  uint32_t event;
  int32_t value;
  bool by_host;  // sent by the host itself for a clicked rectangle
  uint64_t frame;
};

struct ListCall {
  int slot;  // 24..31
  Element* element;
  std::optional<uint32_t> value;
};

// What the host saw of one element at the last frame.
struct ElementView {
  Element* element = nullptr;
  int depth = 0;
  bool framed = false;  // a frame has run since the gauge was installed
  bool asked = false;   // not hidden: drawn and asked for its values
  // Per-axis answers before any scale, table or limit: the callback's answer,
  // or the slot's value where the element names no callback. Needle and icon:
  // values[0]. Slider and moving image: x, y. Sprite: x, y, rotation.
  double values[3] = {0, 0, 0};
  // Icon: the frame drawn, or none when hidden.
  std::optional<uint32_t> frame;
  // String: the text written into its buffer.
  std::string text;
};

struct InstalledGauge {
  GaugeHeader* header = nullptr;
  std::vector<ElementView> views;  // drawing order: an element, then its children
  std::vector<std::vector<char>> text_buffers;  // one per string element
};

// The icon frame a 32-bit host draws for a callback's answer: none for -1,
// 4294967295.0, NaN and anything with no 32-bit reading; the last frame for an
// index at or past it.
std::optional<uint32_t> icon_frame(double answer, uint32_t frame_count);

// The child rectangles of a list, in order; the tooltip does not count.
std::vector<MouseRect*> child_rects(GaugeHeader* g);

// The main window the host names to the platform: the simulator's class.
inline constexpr const char* host_window_title = "Panel host";
inline constexpr const char* host_window_class = simulator_window_class;

// A live source of the simulator's values beside the host's own, such as the
// FlightGear link (host/flightgear_link.h): it hears every key event, and runs
// at each frame after the systems model and before the gauges' pre-update.
class HostFeed {
 public:
  virtual ~HostFeed() = default;
  virtual void hear(uint32_t event, int32_t value, uint32_t at_ms) = 0;
  virtual void run(VariableStore& v, uint32_t now_ms) = 0;
};

class Host {
 public:
  // Resets the native platform, names the main window to it (unless
  // with_window is false: then the module finds no window and opens no sound
  // device), loads the module, fills ImportTable and calls module_init.
  explicit Host(const std::string& module_path, bool with_window = true);
  // Calls module_deinit before the module is unloaded.
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  LoadedModule& module() { return *module_; }
  VariableStore& variables() { return variables_; }

  // Installs a gauge by name (service 2). Throws HostError for an unknown name.
  InstalledGauge& install(const std::string& name);
  void install_all();
  InstalledGauge* installed(const std::string& name);
  std::vector<InstalledGauge>& gauges() { return gauges_; }

  // One frame: the systems model first, when one is set; then for each
  // installed gauge in install order, the pre-update service, then every
  // element in drawing order asked for its values.
  void frame();
  uint64_t frame_count() const { return frames_; }

  // Clicks child rectangle `index` of an installed gauge at (x, y) of its box.
  // Throws HostError for an uninstalled gauge or an index out of range.
  void click(const std::string& gauge, int index, int32_t x = 0, int32_t y = 0);

  const std::vector<KeyEvent>& key_events() const { return keys_; }
  // Lets the key log forget what its readers have passed: the events before
  // `before`, and of those after it the ones `keep` refuses; the rest move
  // to the log's front in their order.
  void forget_key_events(size_t before, const std::function<bool(const KeyEvent&)>& keep);
  // The module's host variables as it registered them, in order (a gauge's
  // are those registered while it was installed).
  const std::vector<HostVariable*>& registered() const { return registered_; }
  const std::vector<ListCall>& list_calls() const { return list_calls_; }

  // What the module sees and says beside its frames: the platform clock it
  // reads (set and advanced here; it wraps past 4294967295 as the simulator's
  // does) and the sound device's log of loads, volumes, plays and stops.
  uint32_t clock_ms() const;
  void set_clock(uint32_t ms);
  void advance_clock(uint32_t ms);
  const std::vector<SoundEvent>& sound_events() const;
  // Lets the sound log forget the events before `before` (its readers have
  // passed them), keeping `requests` play and stop requests after it; the
  // log's events move to its front. sound_requests_forgotten() counts the
  // requests past those kept that the log counted instead of keeping.
  void forget_sound_events(size_t before, size_t requests);
  uint64_t sound_requests_forgotten() const;

  // Service entry points, reached through the panel-service table.
  void on_key_event(uint32_t event, int32_t value, bool by_host);
  void on_register(HostVariable* v);
  void on_refresh(HostVariable* v);
  void on_list(int slot, Element* e, std::optional<uint32_t> value);

  // The host whose table the module is calling.
  static Host* current();

  // The host's systems model (host/systems.h; enable_systems switches it):
  // while set it hears every key event and runs at the start of each frame,
  // before the gauges' pre-update. None by default.
  void set_systems(std::unique_ptr<SystemsModel> model);
  SystemsModel* systems() const { return systems_.get(); }
  // The feed, when one is set (not owned; null for none).
  void set_feed(HostFeed* feed) { feed_ = feed; }
  HostFeed* feed() const { return feed_; }

 private:
  void ask(InstalledGauge& g);

  std::unique_ptr<LoadedModule> module_;
  HostPanelTable table_{};
  VariableStore variables_;
  std::vector<InstalledGauge> gauges_;
  std::vector<KeyEvent> keys_;
  std::vector<ListCall> list_calls_;
  std::vector<HostVariable*> registered_;
  uint64_t frames_ = 0;
  std::unique_ptr<SystemsModel> systems_;
  HostFeed* feed_ = nullptr;
};

// The folder the module's relative file names (its wave files) are resolved
// against: the simulator folder holding the module's gauges/ folder, as the
// simulator runs in its own folder; empty (the current folder) for a module
// kept elsewhere.
std::string simulator_folder(const std::string& module_path);

// Every element of a gauge in drawing order, with its depth.
std::vector<std::pair<Element*, int>> drawing_order(const GaugeHeader* g);
