/*
 * Turns the text of a panel configuration into windows and gauges, then works out where each lands
 * in device pixels. Parsing goes line by line with the current section as its state, and a
 * malformed line ends it with a HostError. Layout sizes the gauges first, then the windows, then a
 * grid of three columns by three rows that the windows are placed in. The placed windows and
 * gauges point into the PanelConfig, so it must outlive the layout and its vectors must stay
 * unchanged. A small BMP reader supplies window bitmaps, whose size also serves for a window
 * without size_mm.
 */
#include "host/panel_cfg.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "host/cli_suggest.h"
#include "host/error.h"
#include "host/input_file.h"

namespace {

// Bounds gauge coordinates, gauge and window sizes, and bitmap dimensions alike.
constexpr int largest_design_units = 16384;
// A panel configuration is a page of text; a window bitmap at most the
// largest window, with its headers.
constexpr uint64_t panel_cfg_ceiling = 16 * mib;
// The largest bitmap holds 16384 * 16384 * 3 = 805306368 bytes of pixels. Its rows need no
// padding, as 49152 is a multiple of four.
constexpr uint64_t bmp_ceiling = 64 * 1024 + uint64_t(largest_design_units) * largest_design_units * 3;

// The casts to unsigned char matter: isspace is undefined for a negative char, which bytes above
// 127 can be.
std::string trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

class Line {
 public:
  Line(const std::string& path, int number) : path_(path), number_(number) {}
  [[noreturn]] void fail(const std::string& what) const {
    throw HostError(path_ + ":" + std::to_string(number_) + ": " + what);
  }
  [[noreturn]] void expected(const std::string& what, const std::string& got) const {
    fail("expected " + what + ", got \"" + got + "\"");
  }
  int integer(const std::string& text, const std::string& what, int min, int max) const {
    std::string t = trim(text);
    int v = 0;
    // from_chars stops at the first character it cannot use, so the end is compared as well:
    // "12px" and "12.5" are refused, not read as 12. A number too large for an int comes back as
    // an error in ec.
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < min || v > max)
      expected(what + " (" + std::to_string(min) + " to " + std::to_string(max) + ")", t);
    return v;
  }
  std::vector<std::string> fields(const std::string& value, size_t min, size_t max,
                                   const std::string& what) const {
    std::vector<std::string> out;
    std::stringstream ss(value);
    std::string f;
    while (std::getline(ss, f, ',')) out.push_back(trim(f));
    // getline yields no empty field after a final comma. Without this "1,2," would pass as two
    // fields; with it the count is three, the last one empty.
    if (!value.empty() && value.back() == ',') out.push_back("");
    if (out.size() < min || out.size() > max) expected(what, value);
    return out;
  }
  int number() const { return number_; }

 private:
  // A reference, so the path string must outlive the Line; parse_panel_cfg makes a new Line for
  // each line it reads.
  const std::string& path_;
  int number_;
};

// "window07" or "gauge12": the number after the prefix, or none.
std::optional<int> numbered(const std::string& key, const std::string& prefix) {
  // The comparison is exact, so callers pass a key already in lower case. A key that is the bare
  // prefix has no number.
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  int v = 0;
  const char* b = key.data() + prefix.size();
  const char* e = key.data() + key.size();
  auto [end, ec] = std::from_chars(b, e, v);
  // The whole tail must be digits: "window7a" and "window-1" give none. Leading zeros do not
  // count, so "window07" and "window7" are both 7.
  if (ec != std::errc() || end != e || v < 0) return std::nullopt;
  return v;
}

// "window99999999999999": a numbered key whose number is too large to be one;
// refused rather than taken for a key of the simulator's own.
void refuse_unnumbered(const Line& line, const std::string& key, const std::string& prefix,
                       const std::string& as_written) {
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return;
  // A tail with another character in it, as in "window_size", is no numbered key and is left to
  // the caller.
  for (size_t i = prefix.size(); i < key.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(key[i]))) return;
  // The tail is all digits by now, so numbered() can fail only on size: 2147483647 passes,
  // 2147483648 is refused.
  if (!numbered(key, prefix))
    line.expected("a " + prefix + " number from 0 to 2147483647", as_written);
}

PanelGaugeEntry parse_gauge(const Line& line, const std::string& value) {
  auto f = line.fields(value, 3, 5, "LIBRARY!GAUGE, X, Y[, W[, H]]");
  PanelGaugeEntry g;
  g.line = line.number();
  size_t bang = f[0].find('!');
  // The field is already trimmed, so an empty half leaves the '!' first or last and is caught
  // here. Trimming the two halves below therefore cannot leave either of them empty.
  if (bang == std::string::npos || bang == 0 || bang + 1 == f[0].size())
    line.expected("a gauge as LIBRARY!GAUGE", f[0]);
  g.library = trim(f[0].substr(0, bang));
  g.name = trim(f[0].substr(bang + 1));
  g.x = line.integer(f[1], "the gauge's x", -largest_design_units, largest_design_units);
  g.y = line.integer(f[2], "the gauge's y", -largest_design_units, largest_design_units);
  // A missing width or height stays unset rather than zero, and gauge_box fills it in.
  // "KALVER!ASI, 200,40,190" has four fields: the width is 190 and the height is derived later.
  if (f.size() > 3) g.w = line.integer(f[3], "the gauge's width", 1, largest_design_units);
  if (f.size() > 4) g.h = line.integer(f[4], "the gauge's height", 1, largest_design_units);
  return g;
}

void parse_window_key(const Line& line, PanelWindow& w, const std::string& key,
                      const std::string& value) {
  refuse_unnumbered(line, key, "gauge", key);
  if (numbered(key, "gauge")) {
    // Gauges are kept in file order; the number in the key neither sorts them nor replaces an
    // earlier gauge of the same number. For the other keys here, a repeated one overwrites the
    // value before it.
    w.gauges.push_back(parse_gauge(line, value));
  } else if (key == "size_mm") {
    auto f = line.fields(value, 2, 2, "size_mm=WIDTH,HEIGHT");
    // Width and height are set together, so layout_panel tests size_w alone before it reads both.
    w.size_w = line.integer(f[0], "the window's width", 1, largest_design_units);
    w.size_h = line.integer(f[1], "the window's height", 1, largest_design_units);
  } else if (key == "position") {
    w.position = line.integer(value, "a position", 0, 8);
  } else if (key == "visible") {
    w.visible = line.integer(value, "visible 0 or 1", 0, 1) == 1;
  } else if (key == "background_color") {
    auto f = line.fields(value, 3, 3, "background_color=RED,GREEN,BLUE");
    uint32_t rgb = 0;
    // Each channel pushes the earlier ones up eight bits: 30,32,34 becomes 0x1E2022.
    for (const std::string& c : f) rgb = rgb << 8 | uint32_t(line.integer(c, "a colour channel", 0, 255));
    w.background_rgb = rgb;
  } else if (key == "file") {
    if (value.empty()) line.expected("file=NAME.bmp", value);
    w.file = value;
    w.file_line = line.number();
  }
  // Every other window key is the simulator's own (ident, window_size ...).
}

}  // namespace

PanelConfig parse_panel_cfg(const std::string& text, const std::string& path) {
  PanelConfig cfg;
  cfg.path = path;
  // Titles are collected by number and joined to the windows at the end, because the titles
  // section may come before the windows it names.
  std::map<int, std::string> titles;
  enum class In { nothing, titles, window, other } in = In::nothing;
  std::istringstream lines(text);
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    Line line(path, number);
    std::string s = raw;
    // A "//" cuts the line wherever it stands, inside a value too, while ';' starts a comment only
    // as the first character after blanks.
    if (size_t c = s.find("//"); c != std::string::npos) s.erase(c);
    s = trim(s);
    if (s.empty() || s[0] == ';') continue;
    if (s[0] == '[') {
      if (s.back() != ']') line.expected("a section as [NAME]", s);
      std::string name = trim(s.substr(1, s.size() - 2));
      // Sections are recognised in any case, but the name is kept as written for messages.
      std::string key = lower_case(name);
      refuse_unnumbered(line, key, "window", name);
      if (key == "window titles") {
        in = In::titles;
      } else if (std::optional<int> n = numbered(key, "window")) {
        // Windows are compared by number, not spelling, so [Window0] and [Window00] clash.
        for (const PanelWindow& w : cfg.windows)
          if (w.number == *n) line.fail("[" + name + "] appears twice (first on line " +
                                        std::to_string(w.line) + ")");
        PanelWindow w;
        w.section = name;
        w.number = *n;
        w.line = number;
        // The newest window is the one that following keys belong to: the In::window case below
        // reaches it through back().
        cfg.windows.push_back(std::move(w));
        in = In::window;
      } else {
        in = In::other;
      }
      continue;
    }
    // Only the first '=' splits the line, so a value may contain more of them.
    size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0) {
      if (in == In::other) continue;  // the simulator's sections are not ours to judge
      line.expected("KEY=VALUE", s);
    }
    std::string key = lower_case(trim(s.substr(0, eq)));
    std::string value = trim(s.substr(eq + 1));
    switch (in) {
      // fail() does not return, so control cannot run on into the next case.
      case In::nothing: line.fail("\"" + key + "\" lies outside any section");
      case In::titles: {
        std::optional<int> n = numbered(key, "window");
        if (!n) line.expected("windowNN=TITLE", s);
        titles[*n] = value;
        break;
      }
      case In::window: parse_window_key(line, cfg.windows.back(), key, value); break;
      case In::other: break;
    }
  }
  // A title whose number matches no window is dropped without an error, and a window without a
  // title keeps an empty one.
  for (PanelWindow& w : cfg.windows)
    if (auto it = titles.find(w.number); it != titles.end()) w.title = it->second;
  return cfg;
}

PanelConfig load_panel_cfg(const std::string& path) {
  return parse_panel_cfg(
      read_input_file(path, "cannot open the panel configuration", panel_cfg_ceiling), path);
}

namespace {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// A gauge's box in design units: the width asked, else its default size; the
// height asked, else the width times its background's aspect.
Box gauge_box(const PanelConfig& cfg, const PanelGaugeEntry& g, const GaugeFactsLookup& facts,
              const std::vector<std::string>& known) {
  // The lookup is not asked about another library's gauge. A missing height follows the width: a
  // width of 150 alone gives 150 by 150.
  if (!g.served()) {
    // Another library's gauge: a placeholder of the size asked.
    double w = g.w ? *g.w : placeholder_size;
    return {double(g.x), double(g.y), w, g.h ? double(*g.h) : w};
  }
  std::optional<PanelGaugeFacts> f = facts(g.name);
  if (!f)
    throw HostError(cfg.path + ":" + std::to_string(g.line) + ": unknown gauge \"" + g.name +
                    "\" (the module has no gauge of that name" +
                    [&] {
                      // nearest_word may find nothing close enough and return an empty string; the
                      // message then ends without a suggestion.
                      std::string near = nearest_word(g.name, known);
                      return near.empty() ? std::string() : "; did you mean \"" + near + "\"?";
                    }() +
                    ")");
  // A default size of 0 is raised to 1, so that the gauge does not vanish.
  double w = g.w ? *g.w : std::max<uint32_t>(f->default_size_mm, 1);
  // The aspect is height over width: a gauge 190 wide with a background of 400 by 300 becomes 190
  // * 0.75 = 142.5 high. An unknown background, or one of zero width, gives a square.
  double aspect = (f->background_w && f->background_h && *f->background_w > 0)
                      ? double(*f->background_h) / *f->background_w
                      : 1.0;
  double h = g.h ? *g.h : w * aspect;
  return {double(g.x), double(g.y), w, h};
}

}  // namespace

bool PanelGaugeEntry::served() const { return lower_case(library) == "kalver"; }

std::vector<std::string> other_libraries(const PanelConfig& cfg) {
  struct Seen {
    std::string library;
    int line = 0;
    int gauges = 0;
  };
  std::vector<Seen> seen;
  for (const PanelWindow& w : cfg.windows)
    for (const PanelGaugeEntry& g : w.gauges) {
      if (g.served()) continue;
      auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) {
        return lower_case(s.library) == lower_case(g.library);
      });
      // A library is reported with the spelling and line of its first gauge, in order of first
      // appearance. The insertion may move the vector's elements, so the iterator is taken anew
      // from its result.
      if (it == seen.end()) it = seen.insert(seen.end(), {g.library, g.line, 0});
      ++it->gauges;
    }
  std::vector<std::string> lines;
  for (const Seen& s : seen)
    lines.push_back(cfg.path + ":" + std::to_string(s.line) + ": gauge library \"" + s.library +
                    "\" is not loaded (this host serves KALVER): its " + std::to_string(s.gauges) +
                    (s.gauges == 1 ? " gauge is drawn as a placeholder" : " gauges are drawn as placeholders"));
  return lines;
}

RgbImage load_window_file(const PanelConfig& cfg, const PanelWindow& w) {
  try {
    return load_bmp(window_file_path(cfg, w));
  } catch (const HostError& e) {
    // The bitmap's own message is kept and the line of the "file" key put before it, so the user
    // learns which entry named the bitmap.
    throw HostError(cfg.path + ":" + std::to_string(w.file_line) + ": " + e.what());
  }
}

std::string window_file_path(const PanelConfig& cfg, const PanelWindow& w) {
  if (!w.file.empty() && w.file[0] == '/') return w.file;
  // The directory is kept with its slash: "panels/a/panel.cfg" and "back.bmp" give
  // "panels/a/back.bmp". A configuration path without a slash leaves the file relative to the
  // current directory.
  size_t slash = cfg.path.find_last_of('/');
  return (slash == std::string::npos ? std::string() : cfg.path.substr(0, slash + 1)) + w.file;
}

PanelLayout layout_panel(const PanelConfig& cfg, const GaugeFactsLookup& facts, double scale,
                         const std::vector<std::string>& known) {
  struct Sized {
    const PanelWindow* window;
    std::vector<Box> boxes;
    double w, h;  // design units
  };
  std::vector<Sized> sized;
  // The visible flag is not consulted: a hidden window is sized like the others and keeps its
  // place in the grid.
  for (const PanelWindow& win : cfg.windows) {
    Sized s{&win, {}, 0, 0};
    for (const PanelGaugeEntry& g : win.gauges) s.boxes.push_back(gauge_box(cfg, g, facts, known));
    // The size is taken from size_mm first, then from the bitmap at one design unit per pixel, and
    // last from the gauges.
    if (win.size_w) {
      s.w = *win.size_w;
      s.h = *win.size_h;
    } else if (!win.file.empty()) {
      RgbImage back = load_window_file(cfg, win);
      s.w = back.width;
      s.h = back.height;
    } else {
      // No size given: the window holds its gauges.
      for (const Box& b : s.boxes) {
        // The extent is measured from the window's origin: a gauge at x 200 and 190 wide asks for
        // 390. A part at negative coordinates adds nothing, so a window whose gauges all lie left
        // of or above the origin ends in the error below.
        s.w = std::max(s.w, b.x + b.w);
        s.h = std::max(s.h, b.y + b.h);
      }
      if (s.w <= 0 || s.h <= 0)
        throw HostError(cfg.path + ":" + std::to_string(win.line) + ": [" + win.section +
                        "] has no size_mm, no file and no gauge to size it by");
    }
    sized.push_back(std::move(s));
  }

  // The screen as a grid of the nine positions: a column as wide as its
  // widest window, a row as high as its highest stack; windows that share a
  // position stack downwards in file order.
  auto px = [scale](double units) { return static_cast<int>(std::lround(units * scale)); };
  std::array<int, 3> col_w{}, row_h{};
  std::array<int, 9> stack_h{};
  for (const Sized& s : sized) {
    // Position 7 is column 7 % 3 = 1 and row 7 / 3 = 2, the middle of the bottom row.
    int p = s.window->position;
    col_w[p % 3] = std::max(col_w[p % 3], px(s.w));
    // Heights are rounded before they are summed, just as each window's own height is below, so
    // stacked windows meet without a gap or an overlap.
    stack_h[p] += px(s.h);
    row_h[p / 3] = std::max(row_h[p / 3], stack_h[p]);
  }
  PanelLayout layout;
  for (int c : col_w) layout.width += c;
  for (int r : row_h) layout.height += r;
  // The second pass visits the windows in the same order and records how much of each stack is
  // already placed.
  std::array<int, 9> stacked{};
  for (const Sized& s : sized) {
    int p = s.window->position, col = p % 3, row = p / 3;
    int cell_x = 0, cell_y = 0;
    for (int c = 0; c < col; ++c) cell_x += col_w[c];
    for (int r = 0; r < row; ++r) cell_y += row_h[r];
    PlacedWindow w;
    w.window = s.window;
    w.w = px(s.w);
    w.h = px(s.h);
    // Left, centred or right in the column; top, middle or bottom in the row.
    w.x = cell_x + (col_w[col] - w.w) * col / 2;
    // The stack is aligned as a whole, then each window is moved down past those before it. With
    // 100 pixels to spare the stack starts at 0 in the top row, 50 in the middle and 100 at the
    // bottom.
    w.y = cell_y + (row_h[row] - stack_h[p]) * row / 2 + stacked[p];
    stacked[p] += w.h;
    for (size_t i = 0; i < s.boxes.size(); ++i) {
      const Box& b = s.boxes[i];
      // Box i belongs to gauge i, since the boxes were pushed in gauge order. Gauges keep
      // fractions of a pixel while windows sit on whole ones: at scale 1.5 a gauge at x 21 in a
      // window at 100 lands at 131.5.
      w.gauges.push_back({&s.window->gauges[i], w.x + b.x * scale, w.y + b.y * scale,
                          b.w * scale, b.h * scale});
    }
    layout.windows.push_back(std::move(w));
  }
  // A configuration without windows, or a very small scale, would give an image of no size; one
  // pixel is the least.
  layout.width = std::max(layout.width, 1);
  layout.height = std::max(layout.height, 1);
  return layout;
}

RgbImage load_bmp(const std::string& path) {
  const std::string bytes = read_input_file(path, "cannot open the bitmap", bmp_ceiling);
  const auto* d = reinterpret_cast<const uint8_t*>(bytes.data());
  // Values are put together byte by byte, lowest first as the format stores them, so neither the
  // host's byte order nor alignment matters.
  auto u16 = [&](size_t at) { return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  // The 54 bytes are the file header and the info header together. This test must precede the
  // reads below, which have no bounds check of their own.
  if (bytes.size() < 54 || d[0] != 'B' || d[1] != 'M') throw HostError(path + ": not a BMP file");
  uint32_t data_at = u32(10);
  int32_t width = static_cast<int32_t>(u32(18));
  int32_t height = static_cast<int32_t>(u32(22));
  if (u16(28) != 24 || u32(30) != 0)
    throw HostError(path + ": only uncompressed 24-bit BMP files are read");
  bool top_down = height < 0;
  // A negative height marks rows stored top-down. It is widened before the sign changes, as
  // -2147483648 has no positive counterpart in 32 bits.
  int64_t rows = top_down ? -int64_t(height) : height;
  if (width <= 0 || rows <= 0 || width > largest_design_units || rows > largest_design_units)
    throw HostError(path + ": bitmap size " + std::to_string(width) + " by " +
                    std::to_string(rows) + " is out of range");
  // Rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes and is stored in 16.
  size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  // data_at is tested first, so the subtraction cannot wrap below zero.
  if (data_at > bytes.size() || stride * size_t(rows) > bytes.size() - data_at)
    throw HostError(path + ": truncated pixel data");
  RgbImage img;
  img.width = width;
  img.height = static_cast<int>(rows);
  img.pixels.resize(size_t(width) * size_t(rows));
  for (int64_t y = 0; y < rows; ++y) {
    // Bottom-up files hold the last row first, so image row 0 is read from stored row rows - 1.
    const uint8_t* src = d + data_at + stride * size_t(top_down ? y : rows - 1 - y);
    // Pixels are stored blue, green, red and turned into 0xRRGGBB. The padding is never read, as
    // src starts anew at each row.
    for (int32_t x = 0; x < width; ++x)
      img.pixels[size_t(y) * width + x] =
          uint32_t(src[x * 3 + 2]) << 16 | uint32_t(src[x * 3 + 1]) << 8 | src[x * 3];
  }
  return img;
}
