// The view's side panel (Dear ImGui): the host variables each installed
// gauge reads, editable; the live logs of key events and voices with their
// clock stamps; the state saved and loaded as scenario lines.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Host;

// The tokens of each installed gauge: those it registered at its install,
// then those its elements and tooltip read, each once, in that order.
struct GaugeTokens {
  std::string gauge;
  std::vector<uint32_t> tokens;
};
std::vector<GaugeTokens> gauge_tokens(Host& host, const std::vector<size_t>& registered_before);

// A token's natural range for a slider; none for flags, codes and words.
struct TokenRange {
  double low, high;
};
const TokenRange* token_range(uint32_t token);

// The state as scenario lines: "clock MS", then "var NAME = VALUE" for every
// token of the host's table (integer tokens in 0x hex). A saved state is a
// scenario prefix: `panelhost run` and the view's Load read it back.
std::string state_lines(Host& host);

// The logs: the newest lines last, at most `limit` of them.
class ViewLog {
 public:
  explicit ViewLog(size_t limit = 400) : limit_(limit) {}
  void add(std::string line);
  // A line that repeats the last one's `what` (the same key event, say) only
  // counts on it: "... (x12)", with its first stamp.
  void add_repeating(const std::string& what, std::string line);
  const std::deque<std::string>& lines() const { return lines_; }
  uint64_t added() const { return added_; }

 private:
  size_t limit_;
  std::deque<std::string> lines_;
  uint64_t added_ = 0;
  std::string last_what_, last_line_;
  uint64_t repeats_ = 0;
};

struct ViewSideActions {
  std::function<void(uint32_t token, double value)> set_var;
  std::function<void(const std::string& path)> save, load;
  // The flight's controls (view --flight), drawn under their own header.
  std::function<void(float width)> flight;
  // The FlightGear link's state (view --flightgear), under its own header.
  std::function<void(float width)> link;
};

class ViewSide {
 public:
  // Reads the key and sound events the host logged since the last call into
  // the logs.
  void collect(Host& host);
  // The sound log forgot what every reader had passed (this one had read it all).
  void sounds_forgotten(Host& host);
  void keys_forgotten(Host& host);
  // Builds the panel's window at the right of the window's area.
  void draw(Host& host, const std::vector<GaugeTokens>& groups, const ViewSideActions& act,
            float x, float width, float height);
  ViewLog& keys() { return keys_; }
  ViewLog& voices() { return voices_; }
  ViewLog& messages() { return messages_; }

  static constexpr int width_px = 440;

 private:
  size_t keys_seen_ = 0, sounds_seen_ = 0;
  std::map<std::string, std::string> last_request_;  // by voice: its last request logged
  ViewLog keys_, voices_, messages_;
  char state_path_[256] = "panelhost-state.scn";
};
