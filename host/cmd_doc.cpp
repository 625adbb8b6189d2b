// panelhost doc -o DIR: the gauge catalogue as static HTML pages, for a panel
// builder to open in a browser (docs/catalogue.md). Every fact on the pages
// is read from the module's records, the host's tables (tokens, key events,
// voices, element kinds, names) and the effects table (host/gauge_effects.h);
// nothing is written by hand here twice.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli.h"
#include "host/cli_suggest.h"
#include "host/doc_html.h"
#include "host/element_kinds.h"
#include "host/error.h"
#include "host/gauge_effects.h"
#include "host/host.h"
#include "host/names.h"
#include "host/panel_render.h"
#include "host/render.h"
#include "host/render_setup.h"
#include "host/render_step.h"
#include "frame/tokens.h"
#include "host/scenario.h"
#include "host/systems.h"
#include "host/variables.h"
#include "host/voices.h"
#include "sound/voice_list.h"

namespace fs = std::filesystem;

namespace {

// Builds the gauge catalogue as a folder of static HTML pages and PNG pictures. cmd_doc parses the
// options and hands them to a Doc, whose write() makes the folders, reads the optional panel and
// scenario files, then writes a page per gauge and the index last. A gauge page starts with a host
// that has the gauge loaded and gathers text and the powered picture from it; further pictures
// come from fresh hosts. The pages, the image map, the SVG overlay and the script find one another
// through shared names such as rect-N and clickspots, so a change to one of these strings has to
// be made in all of them.
constexpr const char* usage_text =
    "usage: panelhost doc -o DIR [--panel FILE.cfg] [--scenarios DIR] [--module FILE.gau]\n"
    "Writes the gauge catalogue as static HTML into DIR: index.html (the panel as an\n"
    "image map and the catalogue table) and one page per gauge (its pictures powered,\n"
    "unpowered and as scenarios leave it, its element tree, its mouse rectangles as\n"
    "hotspots, its host variables, key events, voices and cockpit state, a panel.cfg\n"
    "line).\n"
    "  -o, --out DIR     the folder to write (made if missing)\n"
    "  --panel FILE      the panel drawn on the index (default: none)\n"
    "  --scenarios DIR   scenario files NAME_*.scn whose last frame is shown as a state\n"
    "                    of gauge NAME (default: none)\n";

// At most this many scenario states per gauge.
constexpr size_t states_per_gauge = 4;
// Gauges are drawn at a whole scale that makes them about this wide.
constexpr int page_width_px = 480;
// An upper limit: a gauge whose background is narrower keeps its own width in the index table, so
// it is not blown up there.
constexpr int thumb_width_px = 96;
// A wider panel is drawn smaller to fit; a narrower one stays at scale 1 and is not enlarged.
constexpr int panel_width_px = 1200;

// An empty string stands for an option that was not given. Only out is required; without a panel
// or scenarios folder those parts of the catalogue are left out.
struct DocArgs {
  std::string out, panel, scenarios;
};

DocArgs parse_args(const Args& args) {
  ParsedArgs p = parse_options(args,
                               {{"--out", "-o", true},
                                {"--panel", nullptr, true},
                                {"--scenarios", nullptr, true}},
                               "doc");
  // The command works on options alone, so a stray word is reported rather than ignored.
  if (!p.positional.empty())
    throw HostError("doc takes no other words, got \"" + p.positional[0] + "\"");
  DocArgs d{p.value("--out"), p.value("--panel"), p.value("--scenarios")};
  if (d.out.empty()) throw HostError("doc needs -o DIR, the folder to write");
  // Checked here, before any folder is made, so a mistyped scenarios path leaves nothing half
  // written.
  if (!d.scenarios.empty() && !fs::is_directory(d.scenarios))
    throw HostError("--scenarios " + d.scenarios + ": not a folder");
  return d;
}

// Formats v with at least the given number of digits, padded with zeros: 42 gives 0x2A, and with
// digits set to 4 gives 0x002A. Event codes and flags use the unpadded form, tokens the form with
// four digits.
std::string hex(uint32_t v, int digits = 0) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%0*" PRIX32, digits, v);
  return b;
}

// The rectangle table prints the number beside this word, so a cursor that falls to "other" can
// still be told apart.
const char* cursor_word(int32_t c) {
  switch (c) {
    case -1: return "none";
    case 1: return "increase";
    case 2: return "decrease";
    case 5: return "hand";
    default: return "other";
  }
}

// What panelhost's systems model does with a key event (host/systems.h), or "".
std::string in_the_model(uint32_t event) {
  // An event without a row, or with a row that has no description, yields an empty string, so
  // callers can append the result without a test.
  const EffectRow* row = find_effect(event);
  if (row == nullptr) return "";
  std::string what = describe_effect(row->effect);
  if (what.empty()) return "";
  // Its words mark names `so`, as the page of the model writes them.
  std::string html;
  // True while inside a pair of backticks; each backtick flips it and becomes an opening or a
  // closing code tag.
  bool open = false;
  // The text is escaped before the tags are put in. The other way round, the tags themselves would
  // be escaped and show as text on the page.
  for (char c : html_escape(what)) {
    if (c == '`')
      html += (open = !open) ? "<code>" : "</code>";
    else
      html += c;
  }
  // An odd number of backticks leaves a code element open, which would spread its style over the
  // rest of the page, so it is closed here.
  if (open) html += "</code>";
  return " <span class=\"dim\">In panelhost's systems model: " + html + ".</span>";
}

// Integer division gives the largest whole scale that fits the page width, held between 1 and 4: a
// width of 200 gives 2, a width of 60 gives 8 and is cut to 4, a width of 500 gives 0 and is
// raised to 1. The inner max keeps a zero width from dividing by zero.
int scale_for(int width) { return std::clamp(page_width_px / std::max(width, 1), 1, 4); }

// The panel.cfg placements of a gauge in the bundled panel, for its snippet.
struct Placement {
  // The section name of the window in the panel file, printed in brackets above the line.
  std::string window;
  // The entry rebuilt by cfg_line from its parsed values, not the text as it stood in the file.
  std::string line;
};

// Writes an entry back in panel.cfg form. Index 3, name OH, position 10, 20 and width 300 give
// "gauge03=KALVER!OH, 10, 20, 300"; the size values are added only where the entry carries them.
// The index is the entry's place in its window's list, which also counts entries that the
// catalogue does not show.
std::string cfg_line(const PanelGaugeEntry& e, size_t index) {
  char b[128];
  std::snprintf(b, sizeof b, "gauge%02zu=KALVER!%s, %d, %d", index, e.name.c_str(), e.x, e.y);
  std::string s = b;
  if (e.w) s += ", " + std::to_string(*e.w);
  if (e.h) s += ", " + std::to_string(*e.h);
  return s;
}

// Clicks the overhead panel's rectangle of that name.
void click_named(Host& host, const ModuleNames& names, const char* rect) {
  // The click is sent by index, since Host::click takes a rectangle number; the name is looked up
  // on each call. A name that the panel does not have is passed over without an error. The panel
  // has to be installed in the host beforehand.
  GaugeHeader* oh = host.module().find_gauge("OH");
  if (auto i = names.rect_index(oh, rect)) host.click("OH", static_cast<int>(*i));
}

// One picture of a gauge on its page.
struct Picture {
  std::string file;   // relative to DIR
  std::string title;  // "Powered"
  std::string about;  // what it shows
};

class Doc {
 public:
  // Loads the resource pack that lies beside the module. The output folder, the panel and the
  // scenario list are not filled here but at the start of write().
  Doc(const std::string& module_path, const DocArgs& args)
      : module_path_(module_path), args_(args), pack_(load_pack(pack_beside(module_path))),
        sizes_(pack_) {}

  void write();

 private:
  void write_index();
  void write_gauge(const std::string& name, const std::string& prev, const std::string& next);
  std::vector<Picture> pictures(const std::string& gauge, int scale);
  // The second parameter is finished HTML for the picture, from either hotspots() or plain(), and
  // goes into the page as it is.
  std::string figure(const Picture& p, const std::string& hotspots) const;
  static std::string plain(const std::string& gauge, const Picture& p, Size size, int scale);
  std::string bitmap_thumb(int32_t id);
  std::string hotspots(GaugeHeader* g, const ModuleNames& names, const Picture& p, int scale,
                       const std::string& map);

  std::string module_path_;
  DocArgs args_;
  // Must stay declared before sizes_: members are built in the order of declaration, and sizes_ is
  // constructed from this pack.
  ResourcePack pack_;
  // Used here to ask for the pixel size of a gauge's background; the result is empty when there is
  // none to measure.
  Renderer sizes_;
  // Set first thing in write(); the other methods join their file names to it.
  fs::path out_;
  // Its path stays empty when no panel was given, and write_index tests that to leave the panel
  // section out.
  PanelConfig panel_;
  // Keyed by gauge name. A gauge that the panel places twice has two entries, and its page shows
  // both lines.
  std::map<std::string, std::vector<Placement>> placements_;
  // Full paths in sorted order, empty without --scenarios.
  std::vector<std::string> scenario_files_;
  // Ids whose PNG is already written in this run, shared by all gauge pages because many elements
  // may use one bitmap.
  std::set<int32_t> bitmaps_written_;
};

// Draws the pictures other than the powered one and returns them in page order: the unpowered
// state, then up to states_per_gauge scenario states. Each is drawn in a host local to its block,
// so switches moved for one picture do not carry over to the next. The scale must be the one used
// for the powered picture, as the page gives them all the same size.
std::vector<Picture> Doc::pictures(const std::string& gauge, int scale) {
  std::vector<Picture> out;
  const std::string stem = "img/" + gauge;
  {
    Host host(module_path_);
    const ModuleNames names(host.module());
    // The overhead panel goes in first because the switch clicks that follow are aimed at its
    // rectangles.
    host.install("OH");
    for (const char* r : {"l_bat", "r_bat", "l_avion", "ess_avion", "r_avion"})
      click_named(host, names, r);
    // When the page is about the overhead panel itself it is already installed, and must not be
    // installed a second time.
    if (gauge != "OH") host.install(gauge);
    // The clicks come before this frame, so the picture shows the gauge after it has run with the
    // switches moved.
    host.frame();
    write_gauge_png(host, pack_, gauge, scale, (out_ / (stem + "-unpowered.png")).string());
    out.push_back({stem + "-unpowered.png", "Unpowered",
                   "with the overhead panel, its batteries and avionics switches off"});
  }
  // The states its own scenarios leave it in.
  const std::string prefix = lower_case(gauge) + "_";
  // Counts pictures made, not files tried, so a scenario that is skipped or fails does not use up
  // a place.
  size_t states = 0;
  for (const std::string& file : scenario_files_) {
    if (states == states_per_gauge) break;
    std::string stem_name = fs::path(file).stem().string();
    // The file name has to begin with the gauge name in lower case and an underscore: for OH,
    // oh_start.scn matches and ohx_start.scn does not. Only the gauge name is lowered, so
    // OH_start.scn is not taken.
    if (stem_name.rfind(prefix, 0) != 0) continue;
    try {
      Host host(module_path_);
      run_scenario_file(host, file);
      // A scenario may match by name and yet not install this gauge, or end before any frame has
      // run; then there is no state to picture.
      if (host.installed(gauge) == nullptr || host.frame_count() == 0) continue;
      // The scenario's name is part of the file name, which keeps several states of one gauge from
      // overwriting each other.
      std::string png = stem + "-" + stem_name + ".png";
      write_gauge_png(host, pack_, gauge, scale, (out_ / png).string());
      out.push_back({png, "tests/scenarios/" + fs::path(file).filename().string(),
                     "the last frame of the scenario"});
      ++states;
    } catch (const std::exception&) {
      // A scenario that cannot run here shows nothing.
    }
  }
  return out;
}

// Returns the table cell for a bitmap: a small linked image with its id and true size. The full
// PNG is written the first time an id is met. The links begin with "../" because the cell is meant
// for pages in the gauges folder.
std::string Doc::bitmap_thumb(int32_t id) {
  const Bitmap* b = pack_.find(id);
  // A negative id gives an empty cell, while an id from zero up that the pack lacks is named as
  // missing.
  if (b == nullptr) return id < 0 ? "" : std::to_string(id) + " (not in the pack)";
  std::string file = "bmp/" + std::to_string(id) + ".png";
  // insert() reports whether the id is new, so the test and the record are one step, and later
  // uses go straight to the link.
  if (bitmaps_written_.insert(id).second) {
    Surface s = new_image(CAIRO_FORMAT_RGB24, static_cast<int>(b->width),
                          static_cast<int>(b->height), "bitmap " + std::to_string(id));
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (uint32_t y = 0; y < b->height; ++y)
      for (uint32_t x = 0; x < b->width; ++x) {
        // The bytes are taken in the order blue, green, red. Cairo's RGB24 format wants a 32-bit
        // word with red in bits 16 to 23, so bytes 0x10, 0x20, 0x30 become 0x302010.
        const uint8_t* p = b->pixel(x, y);
        // The row offset is in bytes, so it is added before the cast; x counts whole pixels and is
        // added after it. Cairo may pad rows, which is why the stride is used and not width times
        // four.
        auto* px = reinterpret_cast<uint32_t*>(data + y * stride) + x;
        *px = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
      }
    // Cairo has to be told that the pixels were changed behind its back before the surface is used
    // again.
    cairo_surface_mark_dirty(s.get());
    write_png(s.get(), (out_ / file).string());
  }
  // Only the shown width is capped, at 64; the browser then keeps the proportions, and the link
  // opens the bitmap in full size.
  int w = static_cast<int>(std::min<uint32_t>(b->width, 64));
  return "<a href=\"../" + file + "\"><img class=\"bmp\" src=\"../" + file + "\" width=\"" +
         std::to_string(w) + "\" alt=\"bitmap " + std::to_string(id) + "\"></a> " +
         std::to_string(id) + " <span class=\"dim\">" + std::to_string(b->width) + "×" +
         std::to_string(b->height) + "</span>";
}

// A picture without an image map, for the states after the first. One clickable picture is enough,
// and a second map of the same name would repeat the element ids on the page.
std::string Doc::plain(const std::string& gauge, const Picture& p, Size size, int scale) {
  return "<div class=\"render\"><img src=\"../" + p.file + "\" width=\"" +
         std::to_string(size.width * scale) + "\" height=\"" + std::to_string(size.height * scale) +
         "\" alt=\"" + gauge + " " + html_escape(p.title) + "\"></div>";
}

// The picture with its child rectangles as an image map and an SVG overlay.
std::string Doc::hotspots(GaugeHeader* g, const ModuleNames& names, const Picture& p, int scale,
                          const std::string& map) {
  // All coordinates below are multiplied by the scale, because the PNG is drawn that much larger
  // than the gauge's own pixels and image map areas count in shown pixels.
  auto size = sizes_.gauge_size(*g).value_or(Size{1, 1});
  int w = size.width * scale, h = size.height * scale;
  std::ostringstream o;
  auto rects = child_rects(g);
  o << "<div class=\"render\" style=\"width:" << w << "px;height:" << h << "px\">"
    << "<img src=\"../" << p.file << "\" width=\"" << w << "\" height=\"" << h << "\" alt=\""
    << g->name << " " << html_escape(lower_case(p.title)) << "\" data-scale=\"" << scale << "\"";
  // The usemap attribute and the map it refers to are written under the same condition, so a gauge
  // without rectangles gets a bare image.
  if (!map.empty() && !rects.empty()) o << " usemap=\"#" << map << "\"";
  o << ">";
  if (!map.empty() && !rects.empty()) {
    o << "<svg class=\"overlay\" width=\"" << w << "\" height=\"" << h << "\" viewBox=\"0 0 " << w
      << " " << h << "\" aria-hidden=\"true\">";
    // The overlay is what the reader sees, and the areas further down are what takes the click.
    // Each box gets an id made of svg-, the map name and the index, which the page's script uses
    // to light it up.
    for (size_t i = 0; i < rects.size(); ++i) {
      const MouseRect* r = rects[i];
      o << "<rect id=\"svg-" << map << "-" << i << "\" x=\"" << r->x * scale << "\" y=\""
        << r->y * scale << "\" width=\"" << r->w * scale << "\" height=\"" << r->h * scale
        << "\"/><text x=\"" << r->x * scale + 2 << "\" y=\"" << r->y * scale + 11 << "\">" << i
        << "</text>";
    }
    o << "</svg><map name=\"" << map << "\" id=\"" << map << "\">";
    // Areas take two corners, not a corner and a size: a rectangle at 10, 20 of 30 by 40 at scale
    // 2 becomes 20,40,80,120. The link leads to the row of the same index in the rectangle table.
    for (size_t i = 0; i < rects.size(); ++i) {
      const MouseRect* r = rects[i];
      // May be null for a rectangle without a known name; the label is then the index alone, such
      // as [3].
      const char* name = names.rect(g, i);
      std::string label = "[" + std::to_string(i) + "]" + (name ? std::string(" ") + name : "");
      o << "<area shape=\"rect\" coords=\"" << r->x * scale << "," << r->y * scale << ","
        << (r->x + r->w) * scale << "," << (r->y + r->h) * scale << "\" href=\"#rect-" << i
        << "\" alt=\"" << html_escape(label) << "\" title=\"" << html_escape(label)
        << "\" data-rect=\"" << i << "\">";
    }
    o << "</map>";
  }
  o << "</div>";
  return o.str();
}

// Title and description are plain text and are escaped here; the hotspots argument is markup
// already and must not be.
std::string Doc::figure(const Picture& p, const std::string& hotspots) const {
  return "<figure>" + hotspots + "<figcaption><b>" + html_escape(p.title) + "</b>: " +
         html_escape(p.about) + "</figcaption></figure>\n";
}

// A page is made in two parts: what the records, the tables and the powered
// picture tell, with the module loaded by one host; then the other pictures,
// each drawn by a host of its own, so that the module starts afresh (its
// module-wide state lives as long as it is loaded).
void Doc::write_gauge(const std::string& name, const std::string& prev,
                      const std::string& next) {
  HtmlPage page(name + " — KALVER gauge catalogue", "../style.css");
  // Two buffers, because the page order differs from the order of gathering: o holds what stands
  // above the pictures, rest what stands below. The pictures of the other states can only be made
  // once this host is gone.
  std::ostringstream o, rest;
  std::string powered;
  int scale = 1;
  // Size, scale and the powered figure are declared outside the block since they are needed after
  // its host has been destroyed.
  Size size{1, 1};
  {
  Host host(module_path_);
  GaugeHeader* g = host.module().find_gauge(name);
  const ModuleNames names(host.module());
  size = sizes_.gauge_size(*g).value_or(Size{100, 100});
  scale = scale_for(size.width);
  host.install(name);
  // The overhead panel gets its generators through host variables, which must be set before the
  // frame that computes the picture.
  if (name == "OH") {
    host.variables().set(tok_engine1_generator_on, 1);
    host.variables().set(tok_engine2_generator_on, 1);
  }
  host.frame();
  Picture first{"img/" + name + ".png", "Powered",
                name == "OH" ? "both generators on line, the switches as the panel starts"
                             : "alone: without the overhead panel the DC bus and the avionics "
                               "count as powered"};
  write_gauge_png(host, pack_, name, scale, (out_ / first.file).string());
  // The map name is repeated in the page's script, as part of the overlay ids; change both
  // together.
  powered = figure(first, hotspots(g, names, first, scale, "clickspots"));
  o << "<nav><a href=\"../index.html\">Catalogue</a>";
  if (!prev.empty()) o << " · <a href=\"" << prev << ".html\">← " << prev << "</a>";
  if (!next.empty()) o << " · <a href=\"" << next << ".html\">" << next << " →</a>";
  o << "</nav>\n<h1>KALVER!" << name << "</h1>\n";
  o << "<p>Default width " << g->default_size_mm << " mm; background ";
  if (sizes_.gauge_size(*g))
    o << size.width << " by " << size.height << " pixels";
  else
    o << "not in the pack";
  o << "; gauge callback " << callback_word(host.module().linkage(), g) << "; "
    << drawing_order(g).size() << " elements, " << child_rects(g).size()
    << " mouse rectangles.</p>\n";

  // panel.cfg lines.
  o << "<h2 id=\"panel-cfg\">panel.cfg</h2>\n<pre class=\"cfg\">";
  // Filled only from the panel given on the command line. A gauge it does not place gets a generic
  // line at 0, 0 with its default width.
  auto it = placements_.find(name);
  if (it == placements_.end()) {
    PanelGaugeEntry e;
    e.name = name;
    e.w = static_cast<int>(g->default_size_mm);
    o << "gauge00=KALVER!" << name << ", 0, 0, " << g->default_size_mm;
  } else {
    for (const Placement& p : it->second)
      o << "[" << html_escape(p.window) << "]\n" << html_escape(p.line) << "\n";
  }
  o << "</pre>\n";
  if (it != placements_.end())
    o << "<p class=\"dim\">As the bundled share/panel.cfg places it. The width is in the "
         "window's design units; without it the gauge takes its default width.</p>\n";

  {
  // This o hides the outer one: from here to the end of the block everything goes into rest and so
  // lands below the pictures. Text meant for the top of the page has to be written before this
  // line.
  std::ostringstream& o = rest;
  // Mouse rectangles.
  auto rects = child_rects(g);
  o << "<h2 id=\"rects\">Mouse rectangles</h2>\n";
  if (rects.empty()) {
    o << "<p>None: the gauge takes no clicks.</p>\n";
  } else {
    o << "<table class=\"rects\"><thead><tr><th>#</th><th>name</th><th>box (x, y, w, h)</th>"
         "<th>cursor</th><th>help id</th><th>flags</th><th>action</th></tr></thead><tbody>\n";
    // The row id is the target of the image map's links, and data-rect ties the row to its area
    // for highlighting. Both use the index in child_rects, the same list that hotspots() walks.
    for (size_t i = 0; i < rects.size(); ++i) {
      const MouseRect* r = rects[i];
      const char* rn = names.rect(g, i);
      o << "<tr id=\"rect-" << i << "\" data-rect=\"" << i << "\"><td>" << i << "</td><td>"
        << (rn ? rn : "") << "</td><td>" << r->x << ", " << r->y << ", " << r->w << ", " << r->h
        << "</td><td>" << r->cursor << " " << cursor_word(r->cursor) << "</td><td>" << r->help_id
        << "</td><td>" << hex(r->mouse_flags) << "</td><td>";
      // A key event is looked at first, so a rectangle that has both an event and a function is
      // described by its event.
      if (r->key_event != 0) {
        // Null for an event that is not in the host's table; its number is still shown, with a
        // question mark as name.
        const KeyEventInfo* k = find_key_event(r->key_event);
        o << "key event " << hex(r->key_event) << " <code>" << (k ? k->name : "?")
          << "</code>, sent by the host: " << html_escape(k ? k->description : "")
          << in_the_model(r->key_event);
      } else if (r->function != nullptr) {
        o << "mouse function of the module" << (rn ? std::string(" (") + rn + ")" : "");
      } else {
        o << "none";
      }
      o << "</td></tr>\n";
    }
    o << "</tbody></table>\n";
  }
  // The tooltip is read from the gauge's raw rectangle list, which ends with an end_of_list entry
  // and not with a count; the null test covers a gauge that has no list.
  for (MouseRect* r = g->mouse_rects; r != nullptr && r->kind != end_of_list; ++r)
    if (r->kind == tooltip && r->tooltip_text)
      o << "<p>Tooltip: <code>" << html_escape(r->tooltip_text, true) << "</code></p>\n";

  // Elements.
  o << "<h2 id=\"elements\">Element tree</h2>\n<table class=\"elements\"><thead><tr><th>#</th>"
       "<th>kind</th><th>name</th><th>bitmap</th><th>position</th><th>offset</th><th>image "
       "flags</th><th>failures</th><th>variables</th><th>fields</th><th>callback</th></tr>"
       "</thead><tbody>\n";
  size_t index = 0;
  // The tree is flattened into drawing order and shown by indentation, 12 pixels a level on top of
  // 4, so depth 2 gives 28. The index must advance once per element, since names.element looks
  // names up by it.
  for (auto [e, depth] : drawing_order(g)) {
    const ElementKindInfo& kind = element_kind(e->kind);
    const char* en = names.element(g, index);
    o << "<tr><td>" << index << "</td><td style=\"padding-left:" << 4 + depth * 12 << "px\">"
      << kind.name << "</td><td>" << (en ? en : "") << "</td><td>" << bitmap_thumb(e->bitmap)
      << "</td><td>" << e->position.x << ", " << e->position.y << "</td><td>" << e->offset.x
      << ", " << e->offset.y << "</td><td>" << hex(e->image_flags) << "</td><td>"
      << failures_text(e->failures, " ") << "</td><td>";
    bool any = false;
    // Each element kind has its own set of variable slots, reached through accessors, so this loop
    // needs no case per kind. Slots with token 0 are skipped as unused.
    for (int i = 0; i < kind.slot_count; ++i) {
      HostVariable* v = kind.slots[i](*e);
      if (v == nullptr || v->token == 0) continue;
      const TokenInfo* t = find_token(v->token);
      o << (any ? "<br>" : "") << hex(v->token, 4) << " <code>" << (t ? t->name : "?")
        << "</code>";
      if (t) o << " <span class=\"dim\">" << html_escape(t->role) << "</span>";
      any = true;
    }
    const std::string fields = kind.fields(*e);
    o << "</td><td>";
    if (!fields.empty()) o << "<code>" << html_escape(fields) << "</code>";
    o << "</td><td>";
    // An element kind can have several axes, and one callback among them is enough for "yes".
    bool cb = false;
    for (int i = 0; i < kind.axis_count; ++i)
      if (kind.axes[i].callback(*e) != nullptr) cb = true;
    o << (cb ? "yes" : "no") << "</td></tr>\n";
    ++index;
  }
  o << "</tbody></table>\n";

  // Host variables as the gauge registers them.
  {
    o << "<h2 id=\"variables\">Host variables registered</h2>\n";
    // These are the variables registered with the host during this run, a different list from the
    // element slots in the table above. It is read after install and frame, so that it is filled.
    if (host.registered().empty()) {
      o << "<p>None: its elements' own slots are all it reads.</p>\n";
    } else {
      o << "<table><thead><tr><th>token</th><th>name</th><th>type</th><th>role and unit</th>"
           "</tr></thead><tbody>\n";
      for (HostVariable* v : host.registered()) {
        const TokenInfo* t = find_token(v->token);
        o << "<tr><td>" << hex(v->token, 4) << "</td><td><code>" << (t ? t->name : "?")
          << "</code></td><td>" << (t && t->integer ? "integer" : "double") << "</td><td>"
          << html_escape(t ? t->role : "unknown token") << "</td></tr>\n";
      }
      o << "</tbody></table>\n";
    }
  }

  // What its code does beside its records.
  const GaugeEffects* fx = find_gauge_effects(name);
  o << "<h2 id=\"keys\">Key events it sends</h2>\n";
  {
    // Its code's, then its rectangles', which the host sends when one is clicked.
    std::vector<std::pair<uint32_t, std::string>> sent;
    if (fx != nullptr)
      for (uint32_t k : fx->sends) sent.emplace_back(k, "its code");
    // An event sent both by the code and by a rectangle gets a row for each, so the reader sees
    // every sender.
    for (size_t i = 0; i < rects.size(); ++i)
      if (rects[i]->key_event != 0) {
        const char* rn = names.rect(g, i);
        // The sender is built as markup with a link to the rectangle's row, which is why the loop
        // below prints it without escaping.
        sent.emplace_back(rects[i]->key_event, "the host, for rectangle <a href=\"#rect-" +
                                                   std::to_string(i) + "\">[" +
                                                   std::to_string(i) + "]" +
                                                   (rn ? std::string(" ") + rn : "") + "</a>");
      }
    if (sent.empty()) {
      o << "<p>None.</p>\n";
    } else {
      o << "<table><thead><tr><th>event</th><th>name</th><th>sent by</th><th>what it does</th>"
           "</tr></thead><tbody>\n";
      for (const auto& [k, by] : sent) {
        const KeyEventInfo* info = find_key_event(k);
        o << "<tr><td>" << hex(k) << "</td><td><code>" << (info ? info->name : "?")
          << "</code></td><td>" << by << "</td><td>"
          << html_escape(info ? info->description : "") << in_the_model(k) << "</td></tr>\n";
      }
      o << "</tbody></table>\n";
    }
  }

  o << "<h2 id=\"voices\">Voices it plays</h2>\n";
  if (fx == nullptr || fx->voices.empty()) {
    o << "<p>None.</p>\n";
  } else {
    o << "<ul>";
    for (const char* v : fx->voices)
      o << "<li><code>" << v << "</code> <span class=\"dim\">"
        << html_escape(voice_label_for_name(v) ? voice_label_for_name(v) : "") << "</span></li>";
    o << "</ul>\n";
  }

  o << "<h2 id=\"state\">Cockpit state</h2>\n";
  // Takes its own o by reference, so it writes into the lower part of the page. An empty list
  // prints "none".
  auto state_list = [&o](const char* what, std::span<const char* const> list) {
    o << "<p>" << what << ": ";
    if (list.empty()) o << "none";
    for (size_t i = 0; i < list.size(); ++i) o << (i ? ", " : "") << "<code>" << list[i] << "</code>";
    o << ".</p>\n";
  };
  state_list("Writes", fx ? fx->writes : std::span<const char* const>{});
  state_list("Reads", fx ? fx->reads : std::span<const char* const>{});
  o << "<p class=\"dim\">The module-wide state of frame/cockpit_state.h that one gauge writes "
       "and others read.</p>\n";
  }
  }
  // Called after the block above has closed, when its host and the module it loaded are gone, so
  // that the hosts made in pictures() start from fresh state.
  std::vector<Picture> pics = pictures(name, scale);
  std::ostringstream& body = page.body();
  body << o.str() << "<h2 id=\"pictures\">Pictures</h2>\n<div class=\"pictures\">\n"
       << powered;
  for (const Picture& p : pics) body << figure(p, plain(name, p, size, scale));
  body << "</div>\n" << rest.str();
  // Pointing at an area or a table row marks everything with the same data-rect, plus the overlay
  // box, with the class hot; leaving clears every mark. Thus picture and table show which
  // rectangle belongs to which row.
  page.script(
      "document.querySelectorAll('[data-rect]').forEach(function(e){"
      "var i=e.getAttribute('data-rect');"
      "e.addEventListener('mouseenter',function(){document.querySelectorAll("
      "'[data-rect=\"'+i+'\"],#svg-clickspots-'+i).forEach(function(x){x.classList.add('hot');});});"
      "e.addEventListener('mouseleave',function(){document.querySelectorAll('.hot')"
      ".forEach(function(x){x.classList.remove('hot');});});});");
  page.write((out_ / "gauges" / (name + ".html")).string());
}

void Doc::write_index() {
  Host host(module_path_);
  LoadedModule& m = host.module();
  HtmlPage page("KALVER gauge catalogue", "style.css");
  std::ostringstream& o = page.body();
  o << "<h1>KALVER gauge catalogue</h1>\n<p>The " << m.gauge_count()
    << " gauges of the module, as <code>panelhost</code> loads and draws them. Place a gauge "
       "in a panel.cfg as <code>gaugeNN=KALVER!NAME, x, y, w</code>.</p>\n";
  if (!panel_.path.empty()) {
    // The gauges must be in the host before a PanelRenderer is made for it.
    install_placed(host, panel_);
    // Drawn at most panel_width_px wide: the image map's areas are the picture's pixels.
    double scale = 1.0;
    {
      // A trial layout at scale 1 to learn the panel's natural width. At 1600 pixels the scale
      // becomes 1200 / 1600 = 0.75; the real renderer is then built with it, so its layout is
      // already in the picture's pixels.
      PanelRenderer sizing(host, pack_, panel_, 1.0);
      if (sizing.layout().width > panel_width_px) scale = double(panel_width_px) / sizing.layout().width;
    }
    PanelRenderer panel(host, pack_, panel_, scale);
    host.frame();
    panel.draw(true);
    write_png(panel.image(), (out_ / "img/panel.png").string());
    const PanelLayout& l = panel.layout();
    o << "<h2 id=\"panel\">The bundled panel</h2>\n<p><code>"
      << html_escape(fs::path(panel_.path).filename().string())
      << "</code>: every window drawn; click a gauge for its page.</p>\n"
      << "<div class=\"panel\"><img src=\"img/panel.png\" width=\"" << l.width << "\" height=\""
      << l.height << "\" alt=\"the bundled panel\" usemap=\"#panel-map\">"
      << "<map name=\"panel-map\" id=\"panel-map\">";
    for (const PlacedWindow& w : l.windows)
      for (const PlacedGauge& pg : w.gauges) {
        // A gauge from elsewhere, or one that the module does not have, is skipped because no page
        // exists for the link.
        if (!pg.entry->served() || m.find_gauge(pg.entry->name) == nullptr) continue;
        // Both corners are rounded, not the corner and the width. A gauge at 10.4 of width 20.3
        // ends at 30.7, so its area runs from 10 to 31, and a neighbour that starts at 30.7 begins
        // at 31 without a gap or overlap.
        int x1 = static_cast<int>(std::lround(pg.x)), y1 = static_cast<int>(std::lround(pg.y));
        int x2 = static_cast<int>(std::lround(pg.x + pg.w));
        int y2 = static_cast<int>(std::lround(pg.y + pg.h));
        o << "<area shape=\"rect\" coords=\"" << x1 << "," << y1 << "," << x2 << "," << y2
          << "\" href=\"gauges/" << pg.entry->name << ".html\" alt=\"" << pg.entry->name
          << "\" title=\"" << pg.entry->name << " (" << html_escape(w.window->title) << ")\">";
      }
    o << "</map></div>\n";
  }
  o << "<h2 id=\"catalogue\">The catalogue</h2>\n<table class=\"catalogue\"><thead><tr>"
       "<th>#</th><th>name</th><th>default width (mm)</th><th>bitmap (pixels)</th>"
       "<th>callback</th><th>elements</th><th>rectangles</th><th>picture</th></tr></thead>"
       "<tbody>\n";
  for (int i = 0; i < m.gauge_count(); ++i) {
    GaugeHeader* g = m.linkage().gauges[i];
    auto size = sizes_.gauge_size(*g);
    std::string link = "gauges/" + std::string(g->name) + ".html";
    // A background 60 pixels wide is shown at 60, one of 400 at 96; without a known size the full
    // thumbnail width is used.
    int tw = size ? std::min(size->width, thumb_width_px) : thumb_width_px;
    o << "<tr><td>" << i << "</td><td><a href=\"" << link << "\">" << g->name << "</a></td><td>"
      << g->default_size_mm << "</td><td>";
    if (size)
      o << size->width << " × " << size->height;
    else
      o << "none";
    o << "</td><td>" << callback_word(m.linkage(), g) << "</td><td>" << drawing_order(g).size()
      << "</td><td>" << child_rects(g).size() << "</td><td><a href=\"" << link
      << "\"><img class=\"thumb\" src=\"img/" << g->name << ".png\" width=\"" << tw
      << "\" alt=\"" << g->name << "\"></a></td></tr>\n";
  }
  o << "</tbody></table>\n";
  page.write((out_ / "index.html").string());
}

// The order matters: the folders come before any file, and placements and scenarios before the
// gauge pages that read them. Running it again overwrites files of the same name but removes none.
void Doc::write() {
  out_ = args_.out;
  std::error_code ec;
  // The empty name stands for the output folder itself. Folders that exist already are no error.
  for (const char* sub : {"", "img", "bmp", "gauges"}) {
    fs::create_directories(out_ / sub, ec);
    if (ec) throw HostError("cannot make " + (out_ / sub).string() + ": " + ec.message());
  }
  if (!args_.panel.empty()) {
    panel_ = load_panel_cfg(args_.panel);
    // Gathers the placements from all windows under the gauge's name; i counts every entry of the
    // window, so the printed numbers follow its list.
    for (const PanelWindow& w : panel_.windows)
      for (size_t i = 0; i < w.gauges.size(); ++i)
        if (w.gauges[i].served())
          placements_[w.gauges[i].name].push_back({w.section, cfg_line(w.gauges[i], i)});
  }
  if (!args_.scenarios.empty()) {
    for (const auto& e : fs::directory_iterator(args_.scenarios))
      if (e.is_regular_file() && e.path().extension() == ".scn")
        scenario_files_.push_back(e.path().string());
    // A directory is listed in no fixed order. Sorting makes the states picked under the limit,
    // and their order on the page, the same on each run.
    std::sort(scenario_files_.begin(), scenario_files_.end());
  }
  write_css((out_ / "style.css").string());
  std::vector<std::string> gauges;
  {
    // Loaded only to read the names and dropped at the end of the block, so that the first page's
    // host does not meet a module already in memory. The names are copied into strings, since the
    // records go with it.
    LoadedModule m(module_path_);
    for (int i = 0; i < m.gauge_count(); ++i) gauges.push_back(m.linkage().gauges[i]->name);
  }
  // The neighbours become the links to the previous and next page; the first and last gauge pass
  // an empty name and get no link on that side.
  for (size_t i = 0; i < gauges.size(); ++i)
    write_gauge(gauges[i], i > 0 ? gauges[i - 1] : "", i + 1 < gauges.size() ? gauges[i + 1] : "");
  write_index();
}

}  // namespace

int cmd_doc(Args args) {
  if (printed_help(args, usage_text)) return 0;
  // Has to run before parse_args, which does not know --module and would not accept it.
  std::string module_path = take_module_option(args);
  DocArgs d = parse_args(args);
  Doc doc(module_path, d);
  // Scenario runs report on standard output; the catalogue's own line is last.
  doc.write();
  std::printf("panelhost doc: the catalogue is in %s/index.html\n", d.out.c_str());
  return 0;
}
