// Hostile values over every host variable of the whole panel, frame after
// frame: NaN, the infinities, huge and tiny doubles, both zeros, the 32-bit
// edges and, for the integer tokens, words over their 32-bit edge values and
// digits no packed-decimal number holds. Under the sanitizer build (with
// float-cast-overflow) any undefined conversion in a gauge stops the test;
// in both builds every text must stay within its buffer, every icon frame
// must be one the host draws, and every gauge must draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/render.h"
#include "host/render_step.h"
#include "host/variables.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double two31 = 2147483648.0;
constexpr double two32 = 4294967296.0;

// What every token gets, in turn.
const double hostile_doubles[] = {
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    inf,
    -inf,
    1e300,
    -1e300,
    0.0,
    -0.0,
    two31,
    -two31,
    two32,
    -two32,
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min() / 2,  // a denormal with more bits set
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
};

// What the integer tokens (packed decimal digits, flag words) also get: the
// words at and over their 32-bit edges, as doubles the host reads in the low
// 32 bits, and digits past 9 in every place.
const double hostile_words[] = {
    two31 - 1, two31, two31 + 1, two32 - 1, two32, two32 + 1, -1.0, -two31, -two31 - 1,
    static_cast<double>(0xAAAAAAAAu), static_cast<double>(0x99999999u),
    static_cast<double>(0xFFFF0000u), static_cast<double>(0x0000FFFFu), 0.5, -0.5,
};

class Sweep {
 public:
  Sweep() : host_(KV_MODULE_PATH, false), pack_(load_pack(pack_beside(KV_MODULE_PATH))),
            renderer_(pack_) {
    host_.install_all();
    states_.resize(host_.gauges().size());
    frames(2);
  }

  Host& host() { return host_; }

  // Frames, each checked.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      host_.frame();
      check();
    }
  }

  // Every gauge drawn as at the last frame.
  void draw() {
    for (size_t i = 0; i < host_.gauges().size(); ++i) {
      Surface s = render_gauge(renderer_, host_.gauges()[i], states_[i], host_.frame_count());
      ASSERT_NE(s.get(), nullptr) << host_.gauges()[i].header->name << " did not draw";
      ASSERT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS) << host_.gauges()[i].header->name;
    }
  }

  void set_all(double v) {
    for (const TokenInfo& t : host_tokens()) host_.variables().set(t.token, v);
  }
  void set_initial() {
    for (const TokenInfo& t : host_tokens()) host_.variables().set(t.token, t.initial);
  }

  std::string about;  // what was set, for the failure messages

 private:
  void check() {
    for (const InstalledGauge& g : host_.gauges()) {
      size_t text = 0;
      for (size_t i = 0; i < g.views.size(); ++i) {
        const ElementView& v = g.views[i];
        if (v.element->kind == icon && v.frame) {
          uint32_t count = reinterpret_cast<const IconElement*>(v.element)->frame_count;
          EXPECT_LT(*v.frame, count) << g.header->name << "#" << i << " after " << about;
        }
        if (v.element->kind != string) continue;
        const auto& s = reinterpret_cast<const StringElement&>(*v.element);
        const std::vector<char>& buffer = g.text_buffers[text++];
        // The module's text ends within the buffer the host gave it.
        const void* end = std::memchr(buffer.data(), '\0', buffer.size());
        EXPECT_NE(end, nullptr) << g.header->name << "#" << i << ": text not ended, after "
                                << about;
        EXPECT_LE(v.text.size(), static_cast<size_t>(s.char_count))
            << g.header->name << "#" << i << " \"" << v.text << "\" after " << about;
        if (::testing::Test::HasFailure()) return;
      }
    }
  }

  Host host_;
  ResourcePack pack_;
  Renderer renderer_;
  std::vector<GaugeRenderState> states_;
};

// Each token alone at each hostile value, the others at their start values,
// two frames each; the panel drawn once per value.
TEST(HostileSweep, EachTokenAloneAtEveryHostileValue) {
  Sweep sweep;
  size_t states = 0;
  for (double v : hostile_doubles) {
    for (const TokenInfo& t : host_tokens()) {
      sweep.about = std::string(t.name) + " = " + std::to_string(v);
      sweep.host().variables().set(t.token, v);
      sweep.frames(2);
      sweep.host().variables().set(t.token, t.initial);
      ++states;
      if (HasFailure()) return;
    }
    sweep.draw();
  }
  for (double v : hostile_words) {
    for (const TokenInfo& t : host_tokens()) {
      if (!t.integer) continue;
      sweep.about = std::string(t.name) + " = " + std::to_string(v);
      sweep.host().variables().set(t.token, v);
      sweep.frames(2);
      sweep.host().variables().set(t.token, t.initial);
      ++states;
      if (HasFailure()) return;
    }
  }
  sweep.draw();
  EXPECT_GT(states, host_tokens().size() * std::size(hostile_doubles) - 1);
}

// Every token at once at each value, a few frames (timed logic and needles
// under way), then drawn; then back to the start values, which must read
// again as ever.
TEST(HostileSweep, EveryTokenAtOnceThenBack) {
  Sweep sweep;
  for (double v : hostile_doubles) {
    sweep.about = "every token = " + std::to_string(v);
    sweep.set_all(v);
    sweep.host().advance_clock(50);
    sweep.frames(3);
    sweep.draw();
    if (HasFailure()) return;
  }
  for (double v : hostile_words) {
    sweep.about = "every token = " + std::to_string(v);
    sweep.set_all(v);
    sweep.host().advance_clock(50);
    sweep.frames(3);
    if (HasFailure()) return;
  }
  sweep.draw();
  sweep.about = "the start values again";
  sweep.set_initial();
  for (int i = 0; i < 20; ++i) {
    sweep.host().advance_clock(50);
    sweep.frames(1);
  }
  sweep.draw();
}

}  // namespace
