/*
 * Stands in for the simulator around one loaded module. The constructor hands the module a table
 * of plain functions, which pass each call on to the active Host; variables, key events and list
 * calls arrive that way and are kept in order. Installing a gauge prepares one view per element
 * and one buffer per string, and each frame runs the value sources, then every gauge's pre-update
 * and the reading of its elements. Key events from the module and from clicks meet in
 * on_key_event, which logs them before the systems model and the feed hear them.
 */
#include "host/host.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "host/cli_suggest.h"
#include "host/element_kinds.h"
#include "host/error.h"
#include "host/systems.h"
#include "platform/native/control.h"
#include "platform/platform.h"

namespace {

// The service functions carry no host argument, so they find their Host here. The Host built last
// holds the pointer; while it is null the services do nothing, and those that return a value
// return 0.
Host* active_host = nullptr;

// Records the call under its slot number. Services without an argument pass nullopt, which keeps
// them apart from a call with the value 0.
uint32_t svc_list(int slot, Element* e, std::optional<uint32_t> v) {
  if (active_host) active_host->on_list(slot, e, v);
  return 0;
}
uint32_t KV_CALL svc_query(Element* e) { return svc_list(24, e, std::nullopt); }
uint32_t KV_CALL svc_install(Element* e, uint32_t v) { return svc_list(25, e, v); }
uint32_t KV_CALL svc_initialize(Element* e) { return svc_list(26, e, std::nullopt); }
uint32_t KV_CALL svc_update(Element* e) { return svc_list(27, e, std::nullopt); }
uint32_t KV_CALL svc_generate(Element* e, uint32_t v) { return svc_list(28, e, v); }
uint32_t KV_CALL svc_plot(Element* e) { return svc_list(29, e, std::nullopt); }
uint32_t KV_CALL svc_kill(Element* e) { return svc_list(31, e, std::nullopt); }
void KV_CALL svc_key(uint32_t event, int32_t value) {
  if (active_host) active_host->on_key_event(event, value, false);
}
void KV_CALL svc_register(HostVariable* v) {
  if (active_host) active_host->on_register(v);
}
// Every slot of every gauge's pre-update comes through here: the store's
// refresh in line, its cell read straight.
void KV_CALL svc_refresh(HostVariable* v) {
  if (active_host) active_host->variables().refresh(*v);
}

// Parent first, then each child's whole subtree: a root with children A and B gives depths 0, 1,
// 1. The child list ends at a null pointer.
void walk(Element* e, int depth, std::vector<std::pair<Element*, int>>& out) {
  out.emplace_back(e, depth);
  if (e->children != nullptr)
    for (Element* const* c = e->children; *c != nullptr; ++c) walk(*c, depth + 1, out);
}

}  // namespace

std::vector<std::pair<Element*, int>> drawing_order(const GaugeHeader* g) {
  std::vector<std::pair<Element*, int>> out;
  if (g->elements != nullptr)
    for (Element* const* e = g->elements; *e != nullptr; ++e) walk(*e, 0, out);
  return out;
}

// With 4 frames an answer of 2 gives frame 2 and 7 gives frame 3. The zero count must be refused
// first, because frame_count - 1 would wrap to 4294967295.
std::optional<uint32_t> icon_frame(double answer, uint32_t frame_count) {
  std::optional<uint32_t> f = to_u32(answer);
  if (!f || *f == 0xFFFFFFFFu || frame_count == 0) return std::nullopt;
  return *f >= frame_count ? frame_count - 1 : *f;
}

// The array ends at a record of kind end_of_list, not at a null. A rectangle's position in the
// result is the index that click takes.
std::vector<MouseRect*> child_rects(GaugeHeader* g) {
  std::vector<MouseRect*> out;
  if (g->mouse_rects != nullptr)
    for (MouseRect* r = g->mouse_rects; r->kind != end_of_list; ++r)
      if (r->kind == child) out.push_back(r);
  return out;
}

Host* Host::current() { return active_host; }

std::string simulator_folder(const std::string& module_path) {
  namespace fs = std::filesystem;
  // Made absolute first, so that a bare file name still gets a parent folder: /sim/gauges/X.gau
  // gives /sim.
  fs::path gauges = fs::absolute(fs::path(module_path)).parent_path();
  return gauges.filename() == "gauges" ? gauges.parent_path().string() : std::string();
}

Host::Host(const std::string& module_path, bool with_window)
    : module_(std::make_unique<LoadedModule>(module_path)) {
  native_platform_reset();
  native_set_current_folder(simulator_folder(module_path));
  if (with_window) native_window_set(host_window_title, host_window_class);
  table_.list_query = svc_query;
  table_.list_install = svc_install;
  table_.list_initialize = svc_initialize;
  table_.list_update = svc_update;
  table_.list_generate = svc_generate;
  table_.list_plot = svc_plot;
  table_.list_kill = svc_kill;
  table_.send_key_event = svc_key;
  table_.register_variable = svc_register;
  table_.refresh_variable = svc_refresh;
  // Both this pointer and the table's address must be in place before init runs, or the services
  // it calls would not reach this host.
  active_host = this;
  module_->imports().panels.address = &table_;
  if (module_->linkage().init) module_->linkage().init();
}

// deinit runs while the table and active_host still stand, so its service calls are still served.
// module_ is declared first and so destroyed last, after table_; clearing the address keeps the
// module from holding a pointer to a dead table.
Host::~Host() {
  if (module_->linkage().deinit) module_->linkage().deinit();
  module_->imports().panels.address = nullptr;
  // A Host built later may have taken the pointer, and it must keep it.
  if (active_host == this) active_host = nullptr;
}

// The returned reference lasts only until the next install, which may move the vector's contents.
// A name installed twice gets two entries, and installed() finds the first.
InstalledGauge& Host::install(const std::string& name) {
  GaugeHeader* g = module_->find_gauge(name);
  if (g == nullptr)
    throw HostError("unknown gauge \"" + name + "\"" + did_you_mean(name, module_->gauge_names()));
  InstalledGauge ig;
  ig.header = g;
  for (auto [e, depth] : drawing_order(g)) {
    ElementView v;
    v.element = e;
    v.depth = depth;
    ig.views.push_back(v);
    if (e->kind == string) {
      auto& s = reinterpret_cast<StringElement&>(*e);
      // One byte more than the characters, for the closing null: a char_count of 8 gives 9 bytes.
      // Buffers follow the order of the views, which ask() relies on.
      ig.text_buffers.emplace_back(s.char_count + 1, '\0');
      // Points at the inner vector's heap block, which stays put when text_buffers grows or the
      // gauge is moved into gauges_.
      s.text = ig.text_buffers.back().data();
    }
  }
  gauges_.push_back(std::move(ig));
  if (g->callback) g->callback(g, service_install, 0);
  return gauges_.back();
}

void Host::install_all() {
  for (int i = 0; i < module_->gauge_count(); ++i) install(module_->linkage().gauges[i]->name);
}

InstalledGauge* Host::installed(const std::string& name) {
  for (auto& g : gauges_)
    if (name == g.header->name) return &g;
  return nullptr;
}

void Host::frame() {
  // Counted first, so events sent during the first frame carry number 1 and those sent before it
  // carry 0.
  ++frames_;
  if (systems_) systems_->run(variables_, clock_ms());
  // The feed runs after the systems model, so where both set a variable the feed's value stands.
  if (feed_) feed_->run(variables_, clock_ms());
  for (auto& g : gauges_) {
    if (g.header->callback) g.header->callback(g.header, service_pre_update, 0);
    ask(g);
  }
}

void Host::ask(InstalledGauge& g) {
  size_t text_index = 0;
  for (ElementView& v : g.views) {
    Element* e = v.element;
    // The index advances for hidden strings too, before the skip below; otherwise the strings
    // after a hidden one would take the wrong buffer.
    std::vector<char>* buffer = e->kind == string ? &g.text_buffers[text_index++] : nullptr;
    v.framed = true;
    v.asked = (e->image_flags & hidden) == 0;
    // A hidden element keeps the values, text and frame of the last time it was asked, so read
    // them together with asked.
    if (!v.asked) continue;
    const ElementKindInfo& kind = element_kind(e->kind);
    // Slots are refreshed before the callbacks, which may read them.
    for (int i = 0; i < kind.slot_count; ++i) variables_.refresh(*kind.slots[i](*e));
    if (buffer != nullptr) reinterpret_cast<StringElement&>(*e).text = buffer->data();
    for (int i = 0; i < kind.axis_count; ++i) {
      const ElementAxis& axis = kind.axes[i];
      // A callback wins over the slot. An axis with neither keeps its earlier value, 0 at the
      // start.
      if (ElementCallback cb = axis.callback(*e))
        v.values[i] = cb(e);
      else if (axis.slot != nullptr)
        v.values[i] = variables_.slot_value(*axis.slot(*e));
    }
    // The null at char_count ends a text that fills the whole buffer; a shorter one ends at its
    // own null.
    if (buffer != nullptr) {
      uint32_t count = reinterpret_cast<StringElement&>(*e).char_count;
      (*buffer)[count] = '\0';
      v.text.assign(buffer->data(), strnlen(buffer->data(), count));
    }
    if (e->kind == icon)
      v.frame = icon_frame(v.values[0], reinterpret_cast<IconElement&>(*e).frame_count);
    else
      v.frame.reset();
  }
}

void Host::click(const std::string& gauge, int index, int32_t x, int32_t y) {
  InstalledGauge* g = installed(gauge);
  if (g == nullptr) throw HostError("gauge \"" + gauge + "\" is not installed");
  auto rects = child_rects(g->header);
  if (index < 0 || index >= static_cast<int>(rects.size()))
    throw HostError("gauge " + gauge + " has no child rectangle " + std::to_string(index) +
                    " (it has " + std::to_string(rects.size()) + ")");
  MouseRect* r = rects[index];
  // A key event takes precedence over the rectangle's function. A rectangle with neither does
  // nothing.
  if (r->key_event != 0) {
    on_key_event(r->key_event, 0, true);
  } else if (r->function != nullptr) {
    Point p{x, y};
    r->function(&p, r->mouse_flags);
  }
}

void Host::set_systems(std::unique_ptr<SystemsModel> model) { systems_ = std::move(model); }

uint32_t Host::clock_ms() const { return platform_clock_ms(); }
void Host::set_clock(uint32_t ms) { native_clock_set(ms); }
void Host::advance_clock(uint32_t ms) { native_clock_advance(ms); }
const std::vector<SoundEvent>& Host::sound_events() const { return native_sound_events(); }
void Host::forget_sound_events(size_t before, size_t requests) {
  native_sound_events_forget(before, requests);
}
uint64_t Host::sound_requests_forgotten() const { return native_sound_requests_forgotten(); }

// Packs in place: of 5 events with `before` 2 and number 3 refused, numbers 2 and 4 become 0 and
// 1. `out` never passes `i`, so no unread event is overwritten. A `before` past the end empties
// the log.
void Host::forget_key_events(size_t before, const std::function<bool(const KeyEvent&)>& keep) {
  size_t out = 0;
  for (size_t i = std::min(before, keys_.size()); i < keys_.size(); ++i)
    if (keep(keys_[i])) keys_[out++] = keys_[i];
  keys_.resize(out);
}

void Host::on_key_event(uint32_t event, int32_t value, bool by_host) {
  keys_.push_back({event, value, by_host, frames_});
  if (systems_) systems_->hear(event, value, clock_ms());
  if (feed_) feed_->hear(event, value, clock_ms());
}

// A token not found counts as non-integer and gets type 1. The pointer is kept, not a copy, so the
// variable must outlive its use here.
void Host::on_register(HostVariable* v) {
  const TokenInfo* info = find_token(v->token);
  v->host_type = (info != nullptr && info->integer) ? 2 : 1;
  registered_.push_back(v);
  variables_.refresh(*v);
}

void Host::on_refresh(HostVariable* v) { variables_.refresh(*v); }

void Host::on_list(int slot, Element* e, std::optional<uint32_t> value) {
  list_calls_.push_back({slot, e, value});
}
