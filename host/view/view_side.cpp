// The view's side panel (see view_side.h).
#include "host/view/view_side.h"

#include <imgui.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>

#include "host/element_kinds.h"
#include "host/host.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/variables.h"

// registered_before[i] is read as the length of the host's registration list just before gauge i
// was installed, so it must follow the order of host.gauges(). Each gauge owns the slice from its
// entry up to the next one's.
std::vector<GaugeTokens> gauge_tokens(Host& host, const std::vector<size_t>& registered_before) {
  std::vector<GaugeTokens> out;
  const auto& reg = host.registered();
  auto& gauges = host.gauges();
  for (size_t i = 0; i < gauges.size(); ++i) {
    GaugeTokens g;
    g.gauge = gauges[i].header->name;
    std::set<uint32_t> seen;
    // Drops tokens the host's table does not know as well as duplicates. ViewSide::draw relies on
    // this: it uses find_token's result for these tokens without a null test.
    auto add = [&](uint32_t t) {
      if (find_token(t) != nullptr && seen.insert(t).second) g.tokens.push_back(t);
    };
    // With registered_before = {0, 12} and 20 registrations, gauge 0 takes 0..11 and gauge 1 takes
    // 12..19. A gauge beyond the vector gets an empty slice and keeps only what its elements and
    // tooltips read.
    size_t from = i < registered_before.size() ? registered_before[i] : reg.size();
    size_t to = i + 1 < registered_before.size() ? registered_before[i + 1] : reg.size();
    for (size_t r = from; r < to && r < reg.size(); ++r) add(reg[r]->token);
    for (const ElementView& v : gauges[i].views) {
      const ElementKindInfo& kind = element_kind(v.element->kind);
      for (int s = 0; s < kind.slot_count; ++s) add(kind.slots[s](*v.element)->token);
    }
    if (MouseRect* r = gauges[i].header->mouse_rects)
      for (; r->kind != end_of_list; ++r)
        if (r->kind == tooltip && r->argument != nullptr)
          add(static_cast<TooltipArgs*>(r->argument)->var.token);
    out.push_back(std::move(g));
  }
  return out;
}

namespace {
// The name must equal the token table's name exactly; a row that matches no token simply has no
// effect.
struct RangeRow {
  const char* name;
  TokenRange range;
};
// Tokens with a natural range: a slider beside the value.
constexpr RangeRow range_rows[] = {
    {"indicated_altitude_ft", {-1000, 35000}},
    {"selected_altitude_ft", {0, 35000}},
    {"indicated_airspeed_kt", {0, 350}},
    {"vs_target_fpm", {-6000, 6000}},
    {"engine1_rpm_pct", {0, 110}},
    {"engine2_rpm_pct", {0, 110}},
    {"engine1_prop_rpm_raw", {0, 110}},
    {"engine2_prop_rpm_raw", {0, 110}},
    {"engine1_power_lever_raw", {-4096, 16384}},
    {"engine2_power_lever_raw", {-4096, 16384}},
    {"engine1_condition_lever_raw", {0, 16384}},
    {"engine2_condition_lever_raw", {0, 16384}},
    {"engine1_torque_raw", {0, 10000}},
    {"engine2_torque_raw", {0, 10000}},
    {"flap_handle_raw", {0, 16384}},
    {"flap_position_raw", {0, 16384}},
    {"heading_deg", {0, 360}},
    {"heading_bug_deg", {0, 360}},
    {"nav1_course_deg", {0, 360}},
    {"pitch_deg", {-45, 45}},
    {"bank_deg", {-90, 90}},
    {"ground_speed_mps", {0, 150}},
    {"slip_ball_raw", {-127, 127}},
};
}  // namespace

// The result points into the static table, so it stays valid and must not be freed. Null means
// that the token is unknown or has no row, and draw then shows no slider.
const TokenRange* token_range(uint32_t token) {
  const TokenInfo* t = find_token(token);
  if (t == nullptr) return nullptr;
  for (const RangeRow& r : range_rows)
    if (std::string_view(r.name) == t->name) return &r.range;
  return nullptr;
}

// Integer tokens whose value to_u32 cannot convert are written as 0. The others use 17 significant
// digits, enough for a double to read back exactly.
std::string state_lines(Host& host) {
  std::string out = "# panelhost view: the host variables and the clock\n";
  out += "clock " + std::to_string(host.clock_ms()) + "\n";
  char b[96];
  for (const TokenInfo& t : host_tokens()) {
    double v = host.variables().get(t.token);
    if (t.integer)
      std::snprintf(b, sizeof b, "var %s = 0x%" PRIX32 "\n", t.name, to_u32(v).value_or(0));
    else
      std::snprintf(b, sizeof b, "var %s = %.17g\n", t.name, v);
    out += b;
  }
  return out;
}

// added_ counts lines ever appended and does not fall when old ones are trimmed, so it can exceed
// lines().size().
void ViewLog::add(std::string line) {
  lines_.push_back(std::move(line));
  ++added_;
  while (lines_.size() > limit_) lines_.pop_front();
}

// The second identical event makes repeats_ 1 and shows "(x2)", the third "(x3)". The suffix is
// built on last_line_, kept without a count, so suffixes never pile up. A repeat does not raise
// added_.
void ViewLog::add_repeating(const std::string& what, std::string line) {
  if (!lines_.empty() && what == last_what_) {
    lines_.back() = last_line_ + " (x" + std::to_string(++repeats_ + 1) + ")";
    return;
  }
  last_what_ = what;
  last_line_ = line;
  repeats_ = 0;
  add(std::move(line));
}

// keys_seen_ and sounds_seen_ are indexes into the host's logs, so each event is read once. When
// the host empties a log, the matching forgotten method must reset its index.
void ViewSide::collect(Host& host) {
  const auto& keys = host.key_events();
  char b[160];
  for (; keys_seen_ < keys.size(); ++keys_seen_) {
    const KeyEvent& k = keys[keys_seen_];
    const KeyEventInfo* info = find_key_event(k.event);
    char what[128];
    // The frame number is left out of this key and put only in the line, so that the same event on
    // successive frames folds into one line.
    std::snprintf(what, sizeof what, "%s 0x%" PRIX32 " %s = %" PRId32, k.by_host ? "host  " : "module",
                  k.event, info ? info->name : "", k.value);
    std::snprintf(b, sizeof b, "frame %" PRIu64 "  %s", k.frame, what);
    keys_.add_repeating(what, b);
  }
  const auto& sounds = host.sound_events();
  for (; sounds_seen_ < sounds.size(); ++sounds_seen_) {
    const SoundEvent& e = sounds[sounds_seen_];
    if (e.kind == SoundEvent::loaded || e.kind == SoundEvent::load_failed ||
        e.kind == SoundEvent::volume_set)
      continue;
    std::snprintf(b, sizeof b, "%10" PRIu32 " ms  %-8s %s%s", e.clock_ms,
                  sound_event_kind_name(e.kind), voice_name(e.label).c_str(),
                  e.kind == SoundEvent::play && (e.flags & 1) ? " (loop)" : "");
    // A stop or a loop asked again as it was (at every frame, say) is left
    // out: the line before says it. A sound played once is logged each time.
    std::string what = std::string(sound_event_kind_name(e.kind)) + " " + e.label +
                       ((e.flags & 1) ? " loop" : "");
    // A voice's first request finds an empty string here and is always logged. For loop, loop,
    // stop, stop, loop, the log gets the first, third and fifth.
    auto& last = last_request_[e.label];
    bool repeat_of_state = e.kind == SoundEvent::stop || (e.kind == SoundEvent::play && (e.flags & 1));
    if (last == what && repeat_of_state) continue;
    last = what;
    voices_.add(b);
  }
}

// Call this after the host has trimmed its log. An index left too high would make collect pass
// over new events until the log outgrew it; anything not yet collected is skipped.
void ViewSide::sounds_forgotten(Host& host) { sounds_seen_ = host.sound_events().size(); }
void ViewSide::keys_forgotten(Host& host) { keys_seen_ = host.key_events().size(); }

namespace {
void log_child(const char* id, const ViewLog& log, float height) {
  ImGui::BeginChild(id, ImVec2(0, height), true);
  for (const std::string& l : log.lines()) ImGui::TextUnformatted(l.c_str());
  // Follows the newest line only while the view is within 4 pixels of the bottom, so a reader who
  // has scrolled up stays put.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}
}  // namespace

// Edits go out through the callbacks in act, not straight to the host. set_var, save and load are
// called untested and must be set; flight and link may be empty, which leaves out their headers.
void ViewSide::draw(Host& host, const std::vector<GaugeTokens>& groups, const ViewSideActions& act,
                    float x, float width, float height) {
  ImGui::SetNextWindowPos(ImVec2(x, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::Begin("panelhost", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoTitleBar);
  ImGui::Text("clock %" PRIu32 " ms   frame %" PRIu64, host.clock_ms(), host.frame_count());
  if (ImGui::CollapsingHeader("Host variables", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::BeginChild("vars", ImVec2(0, height * 0.45f), true);
    for (const GaugeTokens& g : groups) {
      // TreePop belongs only to a node that TreeNode reported open, so the continue must skip it.
      if (g.tokens.empty() || !ImGui::TreeNode(g.gauge.c_str())) continue;
      for (uint32_t token : g.tokens) {
        const TokenInfo* t = find_token(token);
        // Every row reuses the labels "##v" and "##s", and ImGui tells widgets apart by id, so
        // each row needs its own id scope.
        ImGui::PushID(static_cast<int>(token) ^ static_cast<int>(std::hash<std::string>{}(g.gauge)));
        double v = host.variables().get(token);
        ImGui::SetNextItemWidth(130);
        if (t->integer) {
          uint32_t u = to_u32(v).value_or(0);
          // The field edits a copy fetched anew each frame, and the value is sent only on Enter.
          // The slider below sends while it is dragged.
          if (ImGui::InputScalar("##v", ImGuiDataType_U32, &u, nullptr, nullptr, "%08X",
                                 ImGuiInputTextFlags_CharsHexadecimal |
                                     ImGuiInputTextFlags_EnterReturnsTrue))
            act.set_var(token, u);
        } else if (ImGui::InputDouble("##v", &v, 0, 0, "%.6g", ImGuiInputTextFlags_EnterReturnsTrue)) {
          act.set_var(token, v);
        }
        ImGui::SameLine();
        ImGui::Text("0x%03" PRIx32 " %s", token, t->name);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", t->role);
        if (const TokenRange* r = token_range(token)) {
          double s = v;
          ImGui::SetNextItemWidth(width - 40);
          if (ImGui::SliderScalar("##s", ImGuiDataType_Double, &s, &r->low, &r->high, "%.1f"))
            act.set_var(token, s);
        }
        ImGui::PopID();
      }
      ImGui::TreePop();
    }
    ImGui::EndChild();
  }
  if (act.flight && ImGui::CollapsingHeader("Flight", ImGuiTreeNodeFlags_DefaultOpen)) act.flight(width);
  if (act.link && ImGui::CollapsingHeader("FlightGear", ImGuiTreeNodeFlags_DefaultOpen)) act.link(width);
  if (ImGui::CollapsingHeader("State")) {
    ImGui::SetNextItemWidth(width - 150);
    ImGui::InputText("##path", state_path_, sizeof state_path_);
    ImGui::SameLine();
    if (ImGui::Button("Save")) act.save(state_path_);
    ImGui::SameLine();
    if (ImGui::Button("Load")) act.load(state_path_);
  }
  ImGui::Text("Key events");
  log_child("keys", keys_, height * 0.14f);
  ImGui::Text("Voices");
  log_child("voices", voices_, height * 0.14f);
  ImGui::Text("Messages");
  // A height of 0 gives this last log whatever room the window has left.
  log_child("messages", messages_, 0);
  ImGui::End();
}
