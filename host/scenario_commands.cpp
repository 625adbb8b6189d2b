// The scenario language's commands: the command table, one parse function
// per command returning its Step, and the checks made against the module's
// records before anything runs. A new command is one row of `commands` below
// and one parse function.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "host/cli_suggest.h"
#include "host/element_kinds.h"
#include "host/error.h"
#include "host/flightgear_link.h"
#include "host/host.h"
#include "host/input_file.h"
#include "host/module.h"
#include "host/render_step.h"
#include "host/scenario.h"
#include "host/scenario_seen.h"
#include "host/systems.h"
#include "host/tooltip.h"
#include "host/variables.h"
#include "host/voices.h"

// Checks against the module's records

namespace {

// The names a gauge gives its elements or child rectangles, for "did you mean".
std::vector<std::string> element_names(const ModuleNames& names, const GaugeHeader* g, size_t count) {
  // Elements without a name are left out, so the result can be shorter than `count` and its
  // positions are not element indices. It serves only to build a hint.
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i)
    if (const char* n = names.element(g, i)) out.emplace_back(n);
  return out;
}
std::vector<std::string> rect_names(const ModuleNames& names, const GaugeHeader* g, size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i)
    if (const char* n = names.rect(g, i)) out.emplace_back(n);
  return out;
}

std::vector<std::string> token_names() {
  std::vector<std::string> out;
  for (const TokenInfo& t : host_tokens()) out.emplace_back(t.name);
  return out;
}

}  // namespace

// Never returns null: an unknown name throws, with a near match from the catalogue where there is
// one. The other checks reach a gauge through here, so they can use the header without testing it.
GaugeHeader* ScenarioCheck::catalogue_gauge(const std::string& name) const {
  GaugeHeader* g = module_.find_gauge(name);
  if (g == nullptr)
    throw ScenarioError("expected a gauge of the catalogue, got \"" + name + "\"" +
                        did_you_mean(name, module_.gauge_names()));
  return g;
}

// Keeps a list of what the script has installed so far, in script order, so later lines can be
// checked without a host. A gauge may be installed once: `install A A` throws at the second A, as
// does a second install line naming A.
void ScenarioCheck::install(const std::string& name) {
  catalogue_gauge(name);
  if (std::find(installed_.begin(), installed_.end(), name) != installed_.end())
    throw ScenarioError("expected a gauge not yet installed, got \"" + name + "\"");
  installed_.push_back(name);
}

// Goes through install() for each gauge, so `install all` after `install A` throws on A as a
// duplicate.
void ScenarioCheck::install_all() {
  for (int i = 0; i < module_.gauge_count(); ++i) install(module_.linkage().gauges[i]->name);
}

// The catalogue is asked first, so a misspelt name gets the spelling hint and only a real gauge
// gets the advice to install it on an earlier line.
GaugeHeader* ScenarioCheck::installed(const std::string& name) const {
  GaugeHeader* g = catalogue_gauge(name);
  if (std::find(installed_.begin(), installed_.end(), name) == installed_.end())
    throw ScenarioError("expected an installed gauge, got \"" + name +
                        "\" (install it on an earlier line)");
  return g;
}

// Turns a reference into the element itself. A name, if given, wins over the index. An index
// counts from 0 in drawing order, not in the order of the module's records, so with 5 elements the
// last one is 4.
Element* ScenarioCheck::element(const ElementRef& ref) const {
  GaugeHeader* g = installed(ref.gauge);
  auto order = drawing_order(g);
  if (!ref.name.empty()) {
    auto i = names_.element_index(g, ref.name);
    if (!i)
      throw ScenarioError("expected an element name of " + ref.gauge + " (panelhost tree " +
                          ref.gauge + " lists them), got \"" + ref.text() + "\"" +
                          did_you_mean(ref.name, element_names(names_, g, order.size())));
    // The name lookup gives a position in the same drawing order that a numeric reference uses, so
    // both forms end in the same list.
    return order[*i].first;
  }
  if (ref.index >= static_cast<int>(order.size()))
    throw ScenarioError("expected an element of " + ref.gauge + " (0 to " +
                        std::to_string(order.size() - 1) + "), got \"" + ref.text() + "\"");
  return order[ref.index].first;
}

// Works as element() does, but over the gauge's child rectangles. The result points to the
// module's own record, whose box size the click check reads.
const MouseRect* ScenarioCheck::rect(const std::string& gauge, const RectRef& ref) const {
  GaugeHeader* g = installed(gauge);
  auto rects = child_rects(g);
  if (!ref.name.empty()) {
    auto i = names_.rect_index(g, ref.name);
    // The name table may hold an index past the rectangles the gauge really has; that is treated
    // as an unknown name, so the subscript below stays in range.
    if (!i || *i >= rects.size())
      throw ScenarioError("expected a child rectangle name of " + gauge + " (panelhost tree " +
                          gauge + " lists them), got \"" + ref.name + "\"" +
                          did_you_mean(ref.name, rect_names(names_, g, rects.size())));
    return rects[*i];
  }
  if (ref.index >= static_cast<int>(rects.size()))
    throw ScenarioError("expected a child rectangle of " + gauge + " (it has " +
                        std::to_string(rects.size()) + "), got \"" + std::to_string(ref.index) +
                        "\"");
  return rects[ref.index];
}

namespace {

// Throws unless the element is of one of the listed kinds. `what` names the accepted kinds in the
// message, so it has to be kept in step with `kinds` at each call.
void need_kind(const ElementRef& ref, Element* e, std::initializer_list<ElementKind> kinds,
               const char* what) {
  if (std::find(kinds.begin(), kinds.end(), e->kind) == kinds.end())
    throw ScenarioError(std::string("expected ") + what + " at " + ref.text() + ", got " +
                        element_kind(e->kind).article);
}

// Commands

constexpr const char* gauge_word = "a gauge name";

Step parse_install(Words& w) {
  // "all" is special only as the first word. In `install A all` it is read as a gauge name and
  // goes through the catalogue check like the rest.
  if (w.accept("all")) {
    w.end();
    return {[](ScenarioCheck& c) { c.install_all(); },
            [](ScenarioRun& r) { r.host().install_all(); }};
  }
  // The first name is read outside the loop so that a bare `install` asks for one. The names are
  // copied into both closures because the step outlives this call.
  std::vector<std::string> names;
  names.push_back(w.word("a gauge name or \"all\""));
  while (!w.at_end()) names.push_back(w.word(gauge_word));
  return {[names](ScenarioCheck& c) {
            for (const auto& n : names) c.install(n);
          },
          [names](ScenarioRun& r) {
            for (const auto& n : names) r.host().install(n);
          }};
}

// Accepts a token by number or by name. There is no check function, since the host's token table
// is known while parsing and the module isn't needed.
Step parse_var(Words& w) {
  constexpr const char* what = "a host variable token (0x3c) or its name (on_ground)";
  uint32_t token = 0;
  if (!w.at_end() && is_name(w.peek())) {
    std::string name = w.word(what);
    // A leading "tok_" is dropped before the lookup, so tok_on_ground and on_ground find the same
    // token.
    const TokenInfo* t = find_token_named(name.rfind("tok_", 0) == 0 ? name.substr(4) : name);
    if (t == nullptr)
      throw ScenarioError(std::string("expected ") + what + ", got \"" + name + "\"" +
                          [&] {
                            // The hint uses the near match if there is one, and otherwise sends
                            // the reader to the list of tokens.
                            std::string hint = did_you_mean(name, token_names());
                            return hint.empty() ? " (docs/host-variables.md lists the tokens)"
                                                : hint;
                          }());
    token = t->token;
  } else {
    token = w.u32(what);
    if (token == 0) throw ScenarioError(std::string("expected ") + what + ", got \"0\"");
  }
  w.keyword("=");
  double value = w.number("a value (a double, or an integer in decimal or 0x hex)");
  w.end();
  Step step{nullptr, [token, value](ScenarioRun& r) {
              // The variable is set before the callback runs, so whatever listens on on_var
              // already finds the new value in the host.
              r.host().variables().set(token, value);
              if (r.on_var) r.on_var(token, value);
            }};
  // A number outside the table is a warning and not an error: the step still sets the variable
  // when it runs. A name can't get here unknown, as it was looked up above.
  if (find_token(token) == nullptr) {
    char b[96];
    std::snprintf(b, sizeof b,
                  "token 0x%" PRIx32 " is not in the host's variable table: no gauge reads it",
                  token);
    step.warning = b;
  }
  return step;
}

Step parse_clock(Words& w) {
  uint32_t ms = w.u32("a clock reading in milliseconds, 0 to 4294967295");
  w.end();
  return {nullptr, [ms](ScenarioRun& r) { r.host().set_clock(ms); }};
}

// Moves the clock only. No frame runs, so what the gauges last drew stays as it was until a later
// frame step.
Step parse_wait(Words& w) {
  uint32_t ms = w.u32("milliseconds to wait, 0 to 4294967295");
  w.end();
  return {nullptr, [ms](ScenarioRun& r) { r.host().advance_clock(ms); }};
}

// Shared by `frame`, `frames` and their callback, so on_frame is called once after each frame
// these steps run, when the host has finished it.
void run_frame(ScenarioRun& r) {
  r.host().frame();
  if (r.on_frame) r.on_frame();
}

Step parse_frame(Words& w) {
  w.end();
  return {nullptr, run_frame};
}

// `frames 3 every 50` runs frames at 50, 100 and 150 ms past the present clock, since the clock
// moves before each one. Without `every` the step is 0 and all frames see the same clock. A count
// of 0 does nothing.
Step parse_frames(Words& w) {
  uint32_t count = static_cast<uint32_t>(w.unsigned_int("a number of frames, 0 to 1000000", 1000000));
  uint32_t every = 0;
  if (w.accept("every")) every = w.u32("milliseconds between frames");
  w.end();
  return {nullptr,
          [count, every](ScenarioRun& r) {
            for (uint32_t i = 0; i < count; ++i) {
              r.host().advance_clock(every);
              run_frame(r);
            }
          }};
}

// The rectangle may be given by index or name. It is checked before the run and turned into an
// index again at run time, as the closures keep only the reference and no pointer into the module.
Step parse_click(Words& w) {
  std::string gauge = w.word(gauge_word);
  RectRef rect = w.rect("a child rectangle index or name");
  std::optional<Point> at;
  if (w.accept("at")) {
    int32_t x = w.i32("an x offset in the rectangle's box");
    int32_t y = w.i32("a y offset in the rectangle's box");
    at = Point{x, y};
  }
  w.end();
  return {[gauge, rect, at](ScenarioCheck& c) {
            // Looked up even when no point was given, because the lookup itself is what refuses an
            // unknown gauge or rectangle.
            const MouseRect* m = c.rect(gauge, rect);
            // The far edges lie outside the box: a 20 by 10 box takes x from 0 to 19 and y from 0
            // to 9.
            if (at && (at->x < 0 || at->y < 0 || at->x >= m->w || at->y >= m->h))
              throw ScenarioError("expected a point inside the " + std::to_string(m->w) + " by " +
                                  std::to_string(m->h) + " box of " + gauge + " rectangle " +
                                  rect.text() + ", got " + std::to_string(at->x) + " " +
                                  std::to_string(at->y));
          },
          [gauge, rect, at](ScenarioRun& r) {
            // Without `at` the click lands on the box's top left offset, 0 0.
            Point p = at.value_or(Point{0, 0});
            r.host().click(gauge, r.rect_index(gauge, rect), p.x, p.y);
          }};
}

// The first key event at or after `from` that no `ignore key` passes over.
size_t next_key(ScenarioRun& r, size_t from) {
  // Returns keys.size() when nothing is left, and callers test for that before indexing. The
  // ignore list is read as it stands now, so an `ignore key` line also covers events already
  // logged but not yet matched.
  const auto& keys = r.host().key_events();
  while (from < keys.size() && r.ignores_key(keys[from].event)) ++from;
  return from;
}

// Compares the next event past r.keys_matched, and only that one: a fitting event further on does
// not pass, it only improves the message. Leaving out the value accepts any value.
Step parse_expect_key(Words& w) {
  uint32_t event = w.key_event("a key event number (0x1018C) or name (engine1_start)");
  std::optional<int32_t> value;
  if (!w.at_end()) value = w.i32("the value sent (a 32-bit signed integer)");
  w.end();
  return {nullptr, [event, value](ScenarioRun& r) {
            const auto& keys = r.host().key_events();
            size_t i = next_key(r, r.keys_matched);
            if (i >= keys.size()) {
              // With nothing left in the log, events may still have come in after it was full. The
              // message then gives their count, so the reader does not take it that no key was
              // sent.
              r.expect(false, r.keys_forgotten_count()
                                  ? "saw none of the " + std::to_string(r.keys_forgotten_count()) +
                                        " key events past those the log keeps" +
                                        describe_wanted_key(event)
                                  : "saw no key event" + describe_wanted_key(event));
              return;
            }
            auto fits = [&](const KeyEvent& k) {
              return k.event == event && (!value || k.value == *value);
            };
            const KeyEvent& k = keys[i];
            bool ok = fits(k);
            // The cursor moves only on a match. After a failure the next expectation looks at the
            // same event again, so one stray event can fail several lines in a row.
            if (ok) r.keys_matched = i + 1;
            // The wanted event is added only when the event differs. If just the value is wrong,
            // the event seen already names the right key.
            std::string seen = "saw " + describe_key(k) +
                               (k.event != event ? describe_wanted_key(event) : "");
            // A fitting event further on: say how to pass over those before it.
            std::vector<uint32_t> before;
            size_t later = 0;
            // Walks on from the event that did not fit, skipping ignored ones, and collects the
            // distinct events passed. With A B A C logged and C wanted, `before` ends as A, B and
            // `later` as 3. After a match the loop doesn't run at all.
            for (size_t j = i; !ok && j < keys.size(); j = next_key(r, j + 1), ++later) {
              if (j > i && fits(keys[j])) {
                seen += "; one that fits comes " + std::to_string(later) + " later";
                // No advice is given if the wanted event is itself among those before, with
                // another value: ignoring it would pass over the one that fits as well.
                if (std::find(before.begin(), before.end(), event) == before.end()) {
                  std::string lines;
                  for (uint32_t b : before) {
                    char line[48];
                    std::snprintf(line, sizeof line, "ignore key 0x%" PRIX32, b);
                    // The event's name is used where the table has one, otherwise its number in
                    // hex; `expect key` and `ignore key` accept both forms.
                    const KeyEventInfo* info = find_key_event(b);
                    lines += (lines.empty() ? "" : ", ") +
                             (info ? "ignore key " + std::string(info->name) : std::string(line));
                  }
                  seen += " (" + lines + " would pass over those before it)";
                }
                break;
              }
              if (std::find(before.begin(), before.end(), keys[j].event) == before.end())
                before.push_back(keys[j].event);
            }
            r.expect(ok, seen);
          }};
}

// Counts every event that is neither matched nor ignored, and describes the first 8 of them. With
// 10 left the message says 10, lists 8 and ends in ", ...".
Step parse_expect_no_key(Words& w) {
  w.end();
  return {nullptr, [](ScenarioRun& r) {
            const auto& keys = r.host().key_events();
            size_t left = 0;
            std::string seen;
            for (size_t i = next_key(r, r.keys_matched); i < keys.size(); i = next_key(r, i + 1))
              if (++left <= 8) seen += (left == 1 ? " " : ", ") + describe_key(keys[i]);
            // Events that the log did not keep count as unmatched too. They have no description,
            // so they show only in the total and, past 8, in the dots.
            left += r.keys_forgotten_count();
            if (left > 8) seen += ", ...";
            // The cursor goes to the end whether or not the step passes, so leftovers are reported
            // once and a later expectation starts with the events sent after this line.
            r.keys_matched = keys.size();
            r.keys_forgotten.clear();
            r.expect(left == 0, "saw " + std::to_string(left) + " unmatched:" + seen);
          }};
}

// The form is `play LEVEL once|loop` or `stop`, and the voice name is checked here against the
// host's own list, so no module check is needed. Matching works as for `expect key`, with a cursor
// over the voice log.
Step parse_expect_voice(Words& w) {
  std::string name = w.word("a voice (fan, dc_gen, ap_warn, cs, pullup, ...)");
  if (voice_label_for_name(name) == nullptr)
    throw ScenarioError("expected a voice (" + voice_names() + "), got \"" + name + "\"");
  bool play = false;
  int32_t level = 0;
  bool loop = false;
  if (w.accept("play")) {
    play = true;
    level = w.i32("the level played (a 32-bit signed integer)");
    if (w.accept("loop")) {
      loop = true;
    } else if (!w.accept("once")) {
      w.fail("\"once\" or \"loop\"");
    }
  } else if (!w.accept("stop")) {
    w.fail("\"play\" or \"stop\"");
  }
  w.end();
  return {nullptr, [name, play, level, loop](ScenarioRun& r) {
            // A runner that does not check voices counts the step as skipped. It neither passes
            // nor fails, and the cursor stays put.
            if (!runner_checks_voices) {
              ++r.voices_skipped;
              return;
            }
            const auto& ev = r.voice_log();
            size_t i = next_request(ev, r.voice_cursor());
            if (i >= ev.size()) {
              r.expect(false, "saw no voice request");
              return;
            }
            // Takes a position and not an event because the level played is worked out from the
            // log around it. A play must agree in voice, level and looping, which is bit 0 of the
            // flags; a stop only in voice.
            auto fits = [&](size_t j) {
              const SoundEvent& e = ev[j];
              return voice_name(e.label) == name &&
                     (play ? e.kind == SoundEvent::play && play_level(ev, j) == level &&
                                 ((e.flags & 1) != 0) == loop
                           : e.kind == SoundEvent::stop);
            };
            bool ok = fits(i);
            // As with keys, a request that does not fit is left in place for the next expectation.
            if (ok) r.voice_cursor() = i + 1;
            std::string seen = "saw " + describe_request(ev, i);
            // A fitting request further on: say how to pass over those before it.
            std::vector<std::string> before;
            size_t later = 0;
            // Steps from request to request, since the log can hold entries that are not the start
            // of one. `later` therefore counts requests, not log entries.
            for (size_t j = i; !ok && j < ev.size(); j = next_request(ev, j + 1), ++later) {
              if (j > i && fits(j)) {
                seen += "; one that fits comes " + std::to_string(later) + " later";
                // Ignoring works by voice alone. If an earlier request is for the same voice, such
                // as a stop before the wanted play, an ignore line would hide both, so none is
                // suggested.
                if (std::find(before.begin(), before.end(), name) == before.end()) {
                  std::string lines;
                  for (const std::string& b : before)
                    lines += (lines.empty() ? "ignore voice " : ", ignore voice ") + b;
                  seen += " (" + lines + " would pass over those before it)";
                }
                break;
              }
              const std::string v = voice_name(ev[j].label);
              if (std::find(before.begin(), before.end(), v) == before.end()) before.push_back(v);
            }
            r.expect(ok, seen);
          }};
}

Step parse_expect_no_voice(Words& w) {
  w.end();
  return {nullptr, [](ScenarioRun& r) {
            if (!runner_checks_voices) {
              ++r.voices_skipped;
              return;
            }
            const auto& ev = r.voice_log();
            uint64_t left = 0;
            std::string seen;
            // Requests for ignored voices are not expected to show here: the log and its cursor
            // come from the run, which is told of them by `ignore voice`.
            for (size_t i = next_request(ev, r.voice_cursor()); i < ev.size();
                 i = next_request(ev, i + 1)) {
              if (++left <= 8) seen += (left == 1 ? " " : ", ") + describe_request(ev, i);
            }
            left += r.voices_forgotten();  // those past the ones kept
            if (left > 8) seen += ", ...";
            // Everything up to now counts as dealt with, even after a failure, so the same
            // requests are not reported again by the next voice expectation.
            r.voice_cursor() = ev.size();
            r.expect(left == 0, "saw " + std::to_string(left) + " unmatched:" + seen);
          }};
}

Step parse_expect_frame(Words& w) {
  ElementRef ref = w.element();
  std::optional<uint32_t> frame;
  if (!w.accept("hidden")) frame = w.u32("a frame number or \"hidden\"");
  w.end();
  return {[ref](ScenarioCheck& c) { need_kind(ref, c.element(ref), {icon}, "an icon"); },
          [ref, frame](ScenarioRun& r) {
            const ElementView& v = r.view(ref);
            bool drawn = v.asked && v.frame.has_value();
            // Both forms need v.framed, so `hidden` fails too when that is unset, instead of
            // passing merely because nothing was drawn. Otherwise a number needs a drawn frame
            // equal to it, and `hidden` needs none drawn.
            bool ok = v.framed && (frame ? drawn && *v.frame == *frame : !drawn);
            r.expect(ok, "saw " + describe_frame(v) + r.about(ref));
          }};
}

// Reads the hidden bit in the element's own flags and takes any kind of element. `expect frame ...
// hidden` is a different question: it asks whether an icon was drawn.
Step parse_expect_flag(Words& w, bool want_hidden) {
  ElementRef ref = w.element();
  w.end();
  return {[ref](ScenarioCheck& c) { c.element(ref); },
          [ref, want_hidden](ScenarioRun& r) {
            bool is_hidden = (r.view(ref).element->image_flags & hidden) != 0;
            r.expect(is_hidden == want_hidden,
                     (is_hidden ? "saw it hidden" : "saw it shown") + r.about(ref));
          }};
}
// The two wrappers fix the wanted state, because a table row holds a parse function that takes
// only the words.
Step parse_expect_hidden(Words& w) { return parse_expect_flag(w, true); }
Step parse_expect_shown(Words& w) { return parse_expect_flag(w, false); }

Step parse_expect_value(Words& w) {
  ElementRef ref = w.element();
  std::string axis;
  // The word is peeked at first, so that a line without an axis keeps its number for the read
  // below. Whether the element has that axis depends on its kind, which only the check can tell.
  if (w.peek() == "x" || w.peek() == "y" || w.peek() == "rot") axis = w.word("an axis");
  double want = w.number("a value (a double)");
  double tolerance = 0;
  if (!w.at_end()) {
    std::string t = w.word("a tolerance ~T or end of line");
    auto tol = t.size() > 1 && t[0] == '~' ? parse_double(t.substr(1)) : std::nullopt;
    // Written as a negated comparison so that NaN is refused along with negative numbers. A lone
    // "~" fails the length test above, while ~0 is accepted and means an exact match.
    if (!tol || !(*tol >= 0)) throw ScenarioError("expected a tolerance ~T (~0.01), got \"" + t + "\"");
    tolerance = *tol;
  }
  w.end();
  return {[ref, axis](ScenarioCheck& c) {
            Element* e = c.element(ref);
            need_kind(ref, e, {needle, slider, moving_image, sprite},
                      "a needle, slider, moving image or sprite");
            // A negative index means the axis does not suit the kind: one was given that it lacks,
            // or none was given where it needs one. The run step relies on this when it indexes
            // the values.
            if (axis_index(e->kind, axis) < 0)
              throw ScenarioError(std::string("expected ") + element_kind(e->kind).axes_wanted + " at " +
                                  ref.text() + ", got " +
                                  (axis.empty() ? "none" : "\"" + axis + "\""));
          },
          [ref, axis, want, tolerance](ScenarioRun& r) {
            const ElementView& v = r.view(ref);
            // Without both marks there is no drawn value to compare, so the step fails with the
            // state of the element and not with a stale or empty number.
            if (!v.framed || !v.asked) {
              r.expect(false, "saw " + describe_frame(v) + r.about(ref));
              return;
            }
            double seen = v.values[axis_index(v.element->kind, axis)];
            // The tolerance as written: 2.5 is within ~0.1 of 2.4, though the
            // doubles differ by a hair more.
            double slack = tolerance + 4 * std::numeric_limits<double>::epsilon() *
                                           std::max(std::fabs(seen), std::fabs(want));
            // NaN equals nothing, itself included, so a wanted NaN needs its own test. The plain
            // equality comes next because equal infinities differ by NaN and would fail the
            // subtraction. Without a tolerance only equality counts, and the slack is not used.
            bool ok = std::isnan(want) ? std::isnan(seen)
                                       : seen == want || (tolerance > 0 && std::fabs(seen - want) <= slack);
            r.expect(ok, "saw " + describe_value(seen) + r.about(ref));
          }};
}

Step parse_expect_text(Words& w) {
  ElementRef ref = w.element();
  std::string want = w.quoted("a \"quoted\" text");
  w.end();
  // Only string elements have text to compare. The comparison is exact, with case and spaces
  // counting.
  return {[ref](ScenarioCheck& c) { need_kind(ref, c.element(ref), {string}, "a string"); },
          [ref, want](ScenarioRun& r) {
            const ElementView& v = r.view(ref);
            if (!v.framed || !v.asked) {
              r.expect(false, "saw " + describe_frame(v) + r.about(ref));
              return;
            }
            r.expect(v.text == want, "saw \"" + v.text + "\"" + r.about(ref));
          }};
}

// The tooltip as the host shows it now: its text with the inserts filled from
// the present host variables.
Step parse_expect_tooltip(Words& w) {
  std::string gauge = w.word("a gauge name");
  std::string want = w.quoted("a \"quoted\" text");
  w.end();
  return {[gauge](ScenarioCheck& c) {
            GaugeHeader* g = c.installed(gauge);
            bool has = false;
            // The rectangles form an array closed by an end_of_list entry, and a null pointer
            // stands for a gauge with none. The whole list is searched, as a tooltip entry may
            // stand anywhere in it.
            for (MouseRect* m = g->mouse_rects; m && m->kind != end_of_list; ++m)
              has = has || m->kind == tooltip;
            if (!has) throw ScenarioError("expected a gauge with a tooltip, got \"" + gauge + "\"");
          },
          [gauge, want](ScenarioRun& r) {
            // Built afresh from the variables, so a `var` line shows its effect here without a
            // frame in between. A gauge that yields no tooltip compares as the empty text.
            std::string seen =
                gauge_tooltip(r.host().installed(gauge)->header, r.host().variables()).value_or("");
            r.expect(seen == want, "saw \"" + seen + "\"");
          }};
}

// The step only adds to the run's ignore lists, and takes effect when the line is reached.
// Expectations above it have already been judged without it.
Step parse_ignore(Words& w) {
  if (w.accept("key")) {
    uint32_t event = w.key_event("a key event number (0x1018C) or name (engine1_start)");
    w.end();
    return {nullptr, [event](ScenarioRun& r) { r.ignored_keys.push_back(event); }};
  }
  if (!w.accept("voice")) w.fail("\"key\" or \"voice\"");
  std::string name = w.word("a voice (fan, dc_gen, ap_warn, cs, pullup, ...)");
  if (voice_label_for_name(name) == nullptr)
    throw ScenarioError("expected a voice (" + voice_names() + "), got \"" + name + "\"");
  w.end();
  return {nullptr, [name](ScenarioRun& r) { r.ignore_voice(name); }};
}

Step parse_render(Words& w) {
  std::string file = w.word("a picture FILE.png");
  // At least one character must come before the ending, so ".png" alone is refused. The ending is
  // compared with case, so "a.PNG" is refused too.
  if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0)
    throw ScenarioError("expected a picture FILE.png, got \"" + file + "\"");
  std::string gauge;
  if (!w.at_end()) gauge = w.word(gauge_word);
  w.end();
  return {[gauge](ScenarioCheck& c) {
            // An empty name stands for every installed gauge and needs no check. A named gauge is
            // checked even where the runner does not draw.
            if (!gauge.empty()) c.installed(gauge);
          },
          [file, gauge](ScenarioRun& r) {
            if (runner_draws)
              render_step(r.host(), file, gauge);
            else
              ++r.renders_skipped;
          }};
}

// The command table. Words are matched longest first, so "expect no key"
// and "expect key" can share a start.
constexpr CommandRow commands[] = {
    {"install", "install GAUGE... | install all",
     "install gauges in this order (also the frame order)", parse_install},
    {"var", "var TOKEN = VALUE", "set a host variable (0x3c = 1, on_ground = 1)", parse_var},
    {"clock", "clock MS", "set the millisecond clock (0 to 4294967295; it starts at 100000)",
     parse_clock},
    {"wait", "wait MS", "advance the clock (wrapping past 4294967295 to 0)", parse_wait},
    {"frame", "frame", "run one host frame", parse_frame},
    {"frames", "frames N [every MS]", "run N frames, advancing the clock MS before each",
     parse_frames},
    {"click", "click GAUGE N|NAME [at X Y]", "click child rectangle N at a point of its box",
     parse_click},
    {"ignore", "ignore key EVENT | ignore voice NAME",
     "from here on, expectations pass over these events", parse_ignore},
    {"expect key", "expect key EVENT [VALUE]",
     "the next unmatched key event is this one", parse_expect_key},
    {"expect no key", "expect no key", "no key event is left unmatched", parse_expect_no_key},
    {"expect voice", "expect voice NAME play LEVEL once|loop | expect voice NAME stop",
     "the next unmatched voice request is this one", parse_expect_voice},
    {"expect no voice", "expect no voice", "no voice request is left unmatched",
     parse_expect_no_voice},
    {"expect frame", "expect frame GAUGE#N FRAME|hidden", "an icon's frame as drawn",
     parse_expect_frame},
    {"expect hidden", "expect hidden GAUGE#N", "the element's hidden flag is set",
     parse_expect_hidden},
    {"expect shown", "expect shown GAUGE#N", "the element's hidden flag is clear",
     parse_expect_shown},
    {"expect value", "expect value GAUGE#N [x|y|rot] VALUE [~TOL]",
     "a needle, slider, moving image or sprite value", parse_expect_value},
    {"expect text", "expect text GAUGE#N \"TEXT\"", "a string's exact text", parse_expect_text},
    {"expect tooltip", "expect tooltip GAUGE \"TEXT\"",
     "the gauge's tooltip as the host shows it now", parse_expect_tooltip},
    {"render", "render FILE.png [GAUGE]",
     "draw the gauge, or every installed gauge, as at the last frame", parse_render},
    {"systems", "systems on|off",
     "the host's systems model: key events move host variables (off until switched on)",
     parse_systems},
    {"replay", "replay FILE.csv [from MS] [to MS] [every MS]",
     "play a flight file, a frame every MS (50) of its time", parse_replay},
    {"flightgear", "flightgear wait MS [commands | until TOKEN above|below VALUE]",
     "with --flightgear: wait up to MS ms of real time for FlightGear's data", parse_flightgear},
};

// Counts spaces and adds one, so the words of a table row must be parted by single spaces: "expect
// no key" gives 3.
size_t word_count(const char* words) {
  return static_cast<size_t>(std::count(words, words + std::char_traits<char>::length(words), ' ')) + 1;
}

// The command whose words open the line, longest first; throws naming what
// could have stood there.
const CommandRow& find_command(const std::vector<Words::Word>& words, size_t& used) {
  // The row with the most words wins, whatever its place in the table. `used` is set to the number
  // of words it took, and the caller hands the rest to the parse function. A quoted word never
  // matches a command word.
  const CommandRow* best = nullptr;
  for (const CommandRow& c : commands) {
    std::istringstream in(c.words);
    std::string part;
    size_t i = 0;
    bool match = true;
    while (in >> part) {
      if (i >= words.size() || words[i].quoted || words[i].text != part) {
        match = false;
        break;
      }
      ++i;
    }
    if (match && (best == nullptr || i > word_count(best->words))) {
      best = &c;
      used = i;
    }
  }
  if (best != nullptr) return *best;
  // Name what may follow the longest matching opening ("expect" -> key, ...).
  size_t depth = 0;
  for (const CommandRow& c : commands) {
    std::istringstream in(c.words);
    std::string part;
    size_t i = 0;
    while (in >> part && i < words.size() && !words[i].quoted && words[i].text == part) ++i;
    depth = std::max(depth, i);
  }
  std::string opening, options;
  for (size_t i = 0; i < depth; ++i) opening += (i ? " " : "") + words[i].text;
  // Collects the word that each row sharing this opening has next. After `expect no` that gives
  // key and voice.
  for (const CommandRow& c : commands) {
    std::istringstream in(c.words);
    std::vector<std::string> parts;
    for (std::string part; in >> part;) parts.push_back(part);
    bool shares = parts.size() > depth;
    for (size_t i = 0; shares && i < depth; ++i) shares = parts[i] == words[i].text;
    if (!shares) continue;
    // Both sides are wrapped in commas so that whole words are compared: "frame" is not taken as
    // present because "frames" is. Words such as "expect", which start many rows, are thus listed
    // once.
    if (("," + options + ",").find("," + parts[depth] + ",") == std::string::npos)
      options += (options.empty() ? "" : ",") + parts[depth];
  }
  std::string list;
  // Splits the options again, one string each, for the spelling hint, while `list` gets the same
  // words with a space after each comma.
  std::vector<std::string> known{""};
  for (char ch : options) {
    list += ch == ',' ? std::string(", ") : std::string(1, ch);
    if (ch == ',')
      known.emplace_back();
    else
      known.back() += ch;
  }
  // Null when the line ends where another word was needed, as in a bare `expect`. There is then no
  // word to compare, so no hint is added.
  const Words::Word* got = depth < words.size() ? &words[depth] : nullptr;
  throw ScenarioError(
      (depth == 0 ? "expected a command (" + list + ")"
                  : "expected one of " + list + " after \"" + opening + "\"") +
      ", got " + Words::describe(got) + (got ? did_you_mean(got->text, known) : std::string()));
}

}  // namespace

// The span refers to the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const CommandRow> scenario_commands() { return commands; }

// Turns the whole text into steps before anything is checked or run, and stops at the first line
// that does not parse. Steps keep the order of the lines.
Scenario parse_scenario(const std::string& file, const std::string& text) {
  Scenario s;
  s.file = file;
  // A file saved with a byte-order mark or with CRLF line ends reads as its
  // text.
  std::istringstream in(without_bom(text));
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank lines are counted too, although they add no step, so the number in a message is the
    // line's place in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      // Measured after the carriage return is dropped, so both kinds of line end have the same
      // limit, and before the line is scanned.
      if (line.size() > scenario_line_ceiling)
        throw ScenarioError("expected a line of at most " + std::to_string(scenario_line_ceiling) +
                            " characters, got " + std::to_string(line.size()));
      ScannedLine scanned = scan_line(line);
      const auto& words = scanned.words;
      if (words.empty()) continue;
      size_t used = 0;
      const CommandRow& c = find_command(words, used);
      // Holds a copy of the words after the command's own. For `expect key 0x1018C` two are used
      // and the parse function sees only the number. It must read every word, and the parsers here
      // close with end() to refuse extras.
      Words rest(std::vector<Words::Word>(words.begin() + static_cast<long>(used), words.end()));
      s.lines.push_back({number, scanned.command, c.parse(rest)});
    } catch (const ScenarioError& e) {
      // Parse functions know nothing of files or lines, so the place is put in front here, once
      // for all commands.
      throw ScenarioError(file + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return s;
}

// A failure to read the file is turned into a ScenarioError, so callers get the same type as for a
// bad line. Parsing stays outside the try, and its messages pass through unchanged.
Scenario parse_scenario_file(const std::string& path) {
  std::string text;
  try {
    text = read_input_file(path, "cannot read the scenario file", scenario_file_ceiling);
  } catch (const HostError& e) {
    throw ScenarioError(e.what());
  }
  return parse_scenario(path, text);
}

// Checks every step against the module without a host, so a wrong name on the last line is found
// before the first one runs. Throws at the first step that fails.
void check_scenario(const Scenario& s, const LoadedModule& module) {
  // One object serves the whole script because it carries the installed gauges from line to line.
  // The steps must be visited in script order, or a gauge would seem to be used before its
  // install.
  ScenarioCheck check(module);
  for (const ScenarioLine& l : s.lines) {
    // Steps that depend on nothing in the module, such as `clock` or `frame`, have no check
    // function.
    if (!l.step.check) continue;
    try {
      l.step.check(check);
    } catch (const ScenarioError& e) {
      throw ScenarioError(s.file + ":" + std::to_string(l.line) + ": " + e.what());
    }
  }
}
