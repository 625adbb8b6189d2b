// artgen: draws every bitmap of the module from the table in draw.h and writes
// the native resource pack, one 24-bit BMP per id and the windres listing.
//
//   artgen --pack KALVER.pack --bmp-dir art/bmp --rc art/KALVER.rc [--png-dir DIR]
//   artgen --list
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "resources/pack.h"
#include "tools/artgen/draw.h"

namespace {

const char usage[] =
    "usage: artgen [--pack FILE] [--bmp-dir DIR] [--rc FILE] [--png-dir DIR] [--list]\n"
    "Draws every bitmap resource of the module.\n"
    "  --pack FILE     write the resource pack the native host reads\n"
    "  --bmp-dir DIR   write one 24-bit BMP per id, DIR/<id>.bmp\n"
    "  --rc FILE       write the windres listing: <id> BITMAP \"bmp/<id>.bmp\"\n"
    "  --png-dir DIR   also write DIR/<id>.png, for looking at\n"
    "  --sheet FILE    write one PNG of the chosen bitmaps side by side, twice size\n"
    "  --only ID,...   draw only these ids (for --sheet and --png-dir)\n"
    "  --list          print id, size, backing and role of every bitmap\n"
    "  --help          show this text\n";

// Copies the finished drawing into the pack's form, three bytes a pixel with blue first. The flush
// has to come before the data pointer is read, so that cairo's pending drawing has reached memory.
Bitmap to_bitmap(const art::Entry& e, art::Canvas& c) {
  cairo_surface_flush(c.surface());
  const unsigned char* data = cairo_image_surface_get_data(c.surface());
  int stride = cairo_image_surface_get_stride(c.surface());
  Bitmap b;
  b.id = e.id;
  b.width = uint32_t(e.width);
  b.height = uint32_t(e.height);
  b.bgr.resize(size_t(e.width) * e.height * 3);
  for (int y = 0; y < e.height; ++y) {
    for (int x = 0; x < e.width; ++x) {
      uint32_t px;
      // Rows are found by cairo's stride, which may be larger than width * 4.
      std::memcpy(&px, data + size_t(y) * stride + size_t(x) * 4, 4);
      uint8_t* out = b.pixel(uint32_t(x), uint32_t(y));
      // The low byte is blue and the top byte is dropped: flag red {205, 25, 25} is 0xCD1919 in
      // the low 24 bits and is stored as 19 19 CD.
      out[0] = uint8_t(px);
      out[1] = uint8_t(px >> 8);
      out[2] = uint8_t(px >> 16);
      // An opaque picture never shows the key colour.
      if (e.backing == art::opaque && out[0] == 0 && out[1] == 0 && out[2] == 0)
        out[0] = out[1] = out[2] = 1;
    }
  }
  return b;
}

// All chosen bitmaps at twice their size in rows up to 1700 pixels wide, each
// labelled with its id, on a mid-grey ground that shows the key colour apart.
int write_sheet(const std::vector<const art::Entry*>& entries, const std::string& path) {
  const int scale = 2, gap = 14, max_w = 1700;
  int x = gap, y = gap, row_h = 0, width = 0;
  struct Place {
    const art::Entry* e;
    int x, y;
  };
  std::vector<Place> places;
  for (const art::Entry* e : entries) {
    int w = e->width * scale, h = e->height * scale;
    // A bitmap that is first in its row never wraps, so one wider than the limit gets a row to
    // itself and widens the sheet. Four 194-pixel bitmaps (388 when doubled) start at 14, 416, 818
    // and 1220; a fifth at 1622 would end at 2010 and wraps.
    if (x > gap && x + w > max_w) {
      x = gap;
      y += row_h + gap + 10;
      row_h = 0;
    }
    // The 10 extra pixels hold the id label above the bitmap; the row step and the sheet height
    // allow for them too.
    places.push_back({e, x, y + 10});
    x += w + gap;
    row_h = std::max(row_h, h);
    width = std::max(width, x);
  }
  art::Canvas sheet(width, y + row_h + gap + 10);
  art::fill(sheet, {128, 128, 128});
  for (const Place& p : places) {
    // Each entry is drawn on a canvas of its own size, because draw functions take their layout
    // from the canvas width and height.
    art::Canvas one(p.e->width, p.e->height);
    art::fill(one, p.e->backing == art::keyed ? art::key_black : art::dial_black);
    p.e->draw(one);
    cairo_surface_flush(one.surface());
    cairo_t* cr = sheet.cr();
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    // Scaling after the translation keeps p.x and p.y in sheet pixels.
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, one.surface(), 0, 0);
    // The filter belongs to the source pattern, so it is set after the source. Nearest turns each
    // pixel into a plain 2x2 block, with no blending into the key colour.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    art::text(sheet, p.x, p.y - 6, std::to_string(p.e->id), art::Font::sans_bold, 9, {255, 255, 255},
              art::Align::left);
  }
  if (cairo_surface_write_to_png(sheet.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "artgen: %s: cannot write\n", path.c_str());
    return 2;
  }
  return 0;
}

// An empty path means that output was not asked for, and an empty `only` means every bitmap.
struct Options {
  std::string pack, bmp_dir, rc, png_dir, sheet;
  std::vector<int> only;
  bool list = false;
};

// Returns 0 to go on, or an exit code.
int parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like, so "--pack --list" names a file "--list".
    // Advancing the captured i makes the loop skip the value.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "artgen: %s needs a value\n", a.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      // Negative so that main can tell it from 0, which means go on; main turns it into exit code
      // 0.
      return -1;
    } else if (a == "--list") {
      o.list = true;
    } else if (a == "--pack" || a == "--bmp-dir" || a == "--rc" || a == "--png-dir" ||
               a == "--sheet") {
      std::string& out = a == "--pack"      ? o.pack
                         : a == "--bmp-dir" ? o.bmp_dir
                         : a == "--rc"      ? o.rc
                         : a == "--sheet"   ? o.sheet
                                            : o.png_dir;
      if (!value(out)) return 2;
    } else if (a == "--only") {
      std::string list;
      if (!value(list)) return 2;
      size_t at = 0;
      // With <= rather than <, a trailing comma still yields a last, empty item: for "9024," at
      // reaches 5, the size, and the item is refused below.
      while (at <= list.size()) {
        size_t comma = list.find(',', at);
        std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        long id = std::strtol(item.c_str(), &end, 10);
        // The empty test is needed because strtol leaves end at the terminator for "" as well; the
        // second test refuses trailing characters, as in "12x".
        if (item.empty() || *end != 0) {
          std::fprintf(stderr, "artgen: --only: \"%s\" is not a bitmap id\n", item.c_str());
          return 2;
        }
        o.only.push_back(int(id));
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
    } else {
      std::fprintf(stderr, "artgen: unknown argument \"%s\" (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (!o.list && o.pack.empty() && o.bmp_dir.empty() && o.rc.empty() && o.png_dir.empty() &&
      o.sheet.empty()) {
    std::fprintf(stderr, "artgen: nothing to write (see --help)\n");
    return 2;
  }
  return 0;
}

// Checks the whole table before writing anything, then draws in ascending id order, which the map
// gives whatever the order of registration. The map points at the table's entries, so they must
// stay in place until run returns.
int run(const Options& o) {
  std::map<int, const art::Entry*> by_id;
  for (const art::Entry& e : art::table()) {
    if (e.width <= 0 || e.height <= 0 || e.width > 4096 || e.height > 4096) {
      std::fprintf(stderr, "artgen: bitmap %d (%s) has a bad size %dx%d\n", e.id, e.role, e.width,
                   e.height);
      return 2;
    }
    // emplace keeps the first entry when the id is taken, so `it` names the earlier registration
    // and e the later one.
    auto [it, fresh] = by_id.emplace(e.id, &e);
    if (!fresh) {
      std::fprintf(stderr, "artgen: bitmap %d is registered twice: \"%s\" and \"%s\"\n", e.id,
                   it->second->role, e.role);
      return 2;
    }
  }
  // Listing does not end the run: the bitmaps are still drawn below, so a drawing error gives exit
  // code 2 here too.
  if (o.list) {
    for (const auto& [id, e] : by_id)
      std::printf("%6d %4dx%-4d %-6s %s\n", id, e->width, e->height,
                  e->backing == art::keyed ? "keyed" : "opaque", e->role);
  }
  namespace fs = std::filesystem;
  if (!o.bmp_dir.empty()) fs::create_directories(o.bmp_dir);
  if (!o.png_dir.empty()) fs::create_directories(o.png_dir);
  ResourcePack pack;
  for (const auto& [id, e] : by_id) {
    art::Canvas c(e->width, e->height);
    // Whatever a draw function leaves untouched keeps this ground. draw_all_key_black has an empty
    // body and relies on it.
    art::fill(c, e->backing == art::keyed ? art::key_black : art::dial_black);
    e->draw(c);
    // A cairo context keeps its first error and ignores later drawing, so one check after the draw
    // covers all of its calls.
    if (cairo_status(c.cr()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "artgen: bitmap %d: %s\n", id, cairo_status_to_string(cairo_status(c.cr())));
      return 2;
    }
    Bitmap b = to_bitmap(*e, c);
    if (!o.bmp_dir.empty()) write_bmp(b, o.bmp_dir + "/" + std::to_string(id) + ".bmp");
    if (!o.png_dir.empty()) {
      std::string png = o.png_dir + "/" + std::to_string(id) + ".png";
      // The PNG comes from the canvas, not from b, so pure black in an opaque picture stays 0 here
      // but is 1 in the BMP and the pack.
      if (cairo_surface_write_to_png(c.surface(), png.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: %s: cannot write\n", png.c_str());
        return 2;
      }
    }
    pack.add(std::move(b));
  }
  if (!o.sheet.empty()) {
    std::vector<const art::Entry*> chosen;
    for (const auto& [id, e] : by_id)
      if (o.only.empty() || std::find(o.only.begin(), o.only.end(), id) != o.only.end())
        chosen.push_back(e);
    // Unregistered ids are passed over as long as one id matches.
    if (chosen.empty()) {
      std::fprintf(stderr, "artgen: --sheet: none of the ids is registered\n");
      return 2;
    }
    if (int rc = write_sheet(chosen, o.sheet)) return rc;
  }
  if (!o.pack.empty()) {
    // A bare file name has an empty parent path and needs no directory.
    if (auto dir = fs::path(o.pack).parent_path(); !dir.empty()) fs::create_directories(dir);
    pack.save(o.pack);
  }
  if (!o.rc.empty()) {
    if (auto dir = fs::path(o.rc).parent_path(); !dir.empty()) fs::create_directories(dir);
    std::ofstream rc(o.rc);
    if (!rc) {
      std::fprintf(stderr, "artgen: %s: cannot write\n", o.rc.c_str());
      return 2;
    }
    rc << "// The module's bitmap resources, written by artgen.\n";
    // The listed path is fixed and does not follow --bmp-dir.
    for (const auto& [id, e] : by_id) rc << id << " BITMAP \"bmp/" << id << ".bmp\"\n";
  }
  return 0;
}

}  // namespace

// Fontconfig keeps its configuration for the life of the process; the leak
// checker of sanitized builds is told so, and checks everything else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  Options o;
  int rc = parse(argc, argv, o);
  if (rc != 0) return rc < 0 ? 0 : rc;
  try {
    rc = run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    rc = 2;
  }
  // Cairo requires that none of its objects be in use here, so this must stay after run, whose
  // canvases are local.
  cairo_debug_reset_static_data();
  return rc;
}
