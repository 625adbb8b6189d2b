// panelhost list and panelhost tree: the catalogue and one gauge's records.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "frame/element_model.h"
#include "host/cli.h"
#include "host/element_kinds.h"
#include "host/error.h"
#include "host/host.h"
#include "host/tooltip.h"

namespace {

const char* rect_kind_name(MouseRectKind k) {
  static const char* const names[] = {"end_of_list", "parent", "child", "end_parent", "tooltip"};
  return k <= tooltip ? names[k] : "unknown";
}

// "null" marks the module's one do-nothing callback: the host cannot see into
// a callback, but that one is the only callback several headers share.
const char* callback_column(const ModuleLinkage& l, const GaugeHeader* g) {
  if (g->callback == nullptr) return "none";
  int sharing = 0;
  for (GaugeHeader* const* o = l.gauges; *o != nullptr; ++o)
    if ((*o)->callback == g->callback) ++sharing;
  return sharing > 1 ? "null" : "yes";
}

std::string tok(const HostVariable& v) {
  if (v.token == 0) return "-";
  char b[16];
  std::snprintf(b, sizeof b, "0x%" PRIx32, v.token);
  return b;
}

std::string failures(const FailureRecord* f) {
  if (f == nullptr) return "none";
  std::string s;
  for (; f->key != 0; ++f)
    s += (s.empty() ? "" : ",") + std::string("(") + std::to_string(f->key) + "," +
         std::to_string(f->action) + ")";
  return s.empty() ? "empty" : s;
}

std::string kind_fields(Element* e) {
  char b[512];
  switch (e->kind) {
    case static_image: return "";
    case needle: {
      auto& n = as<NeedleElement>(e);
      std::string s = "var=" + tok(n.var) + " table=" + std::to_string(n.table_count) +
                      " max_turn=" + std::to_string(n.max_turn_deg) +
                      " callback=" + (n.callback ? "yes" : "no");
      for (uint32_t i = 0; i < n.table_count && n.table; ++i) {
        std::snprintf(b, sizeof b, " [%g->(%d,%d)]", n.table[i].value, n.table[i].point.x,
                      n.table[i].point.y);
        s += b;
      }
      return s;
    }
    case string: {
      auto& s = as<StringElement>(e);
      std::snprintf(b, sizeof b,
                    "vars=%s,%s,%s box=%dx%d colours=0x%06" PRIx32 "/0x%06" PRIx32
                    "/0x%06" PRIx32 " font=\"%.32s\" weight=%" PRIu32 " charset=%" PRIu32
                    " format=0x%" PRIx32 " chars=%" PRIu32 " callback=%s",
                    tok(s.vars[0]).c_str(), tok(s.vars[1]).c_str(), tok(s.vars[2]).c_str(),
                    s.box_w, s.box_h, s.text_colour, s.background_colour, s.highlight_colour,
                    s.font_face, s.font_weight, s.charset, s.format_flags, s.char_count,
                    s.callback ? "yes" : "no");
      return b;
    }
    case slider: {
      auto& s = as<SliderElement>(e);
      std::snprintf(b, sizeof b, "x=%s*%g y=%s*%g callbacks=%s%s", tok(s.x_var).c_str(),
                    s.x_scale, tok(s.y_var).c_str(), s.y_scale, s.x_callback ? "x" : "-",
                    s.y_callback ? "y" : "-");
      return b;
    }
    case icon: {
      auto& i = as<IconElement>(e);
      std::snprintf(b, sizeof b, "var=%s switch=%" PRIu32 " frames=%" PRIu32 " callback=%s",
                    tok(i.var).c_str(), i.switch_type, i.frame_count, i.callback ? "yes" : "no");
      return b;
    }
    case moving_image: {
      auto& m = as<MovingImageElement>(e);
      std::snprintf(b, sizeof b, "x=%s[%g,%g] y=%s[%g,%g] callbacks=%s%s",
                    tok(m.x_var).c_str(), m.x_min, m.x_max, tok(m.y_var).c_str(), m.y_min,
                    m.y_max, m.x_callback ? "x" : "-", m.y_callback ? "y" : "-");
      return b;
    }
    case sprite: {
      auto& s = as<SpriteElement>(e);
      std::snprintf(b, sizeof b, "x=%s*%g y=%s*%g rot=%s*%g texture=%gx%g callbacks=%s%s%s",
                    tok(s.x_var).c_str(), s.x_scale, tok(s.y_var).c_str(), s.y_scale,
                    tok(s.rot_var).c_str(), s.rot_scale, s.texture_scale_x, s.texture_scale_y,
                    s.x_callback ? "x" : "-", s.y_callback ? "y" : "-",
                    s.rot_callback ? "r" : "-");
      return b;
    }
  }
  return "";
}

}  // namespace

int cmd_list(Args args) {
  if (wants_help(args)) {
    std::printf(
        "usage: panelhost list [--module FILE.gau]\n"
        "The gauge catalogue: index, name, default size (mm), gauge callback\n"
        "(yes, none or null), element count, child rectangle count.\n");
    return 0;
  }
  std::string path = take_module_option(args);
  if (!args.empty()) throw HostError("list takes no arguments, got \"" + args[0] + "\"");
  LoadedModule m(path);
  std::printf("%3s  %-6s %5s  %-8s %8s %6s\n", "#", "name", "size", "callback", "elements",
              "rects");
  for (int i = 0; i < m.gauge_count(); ++i) {
    GaugeHeader* g = m.linkage().gauges[i];
    std::printf("%3d  %-6s %5" PRIu32 "  %-8s %8zu %6zu\n", i, g->name, g->default_size_mm,
                callback_column(m.linkage(), g), drawing_order(g).size(), child_rects(g).size());
  }
  return 0;
}

int cmd_tree(Args args) {
  if (wants_help(args)) {
    std::printf(
        "usage: panelhost tree GAUGE [--module FILE.gau]\n"
        "Every element of GAUGE in drawing order (index, depth, kind, bitmap, position,\n"
        "offset, image flags, failure list and the kind's own fields), then its mouse\n"
        "rectangles; a tooltip also shows its text formatted with the host's starting\n"
        "variable values.\n");
    return 0;
  }
  std::string path = take_module_option(args);
  if (args.size() != 1) throw HostError("tree takes one gauge name");
  LoadedModule m(path);
  GaugeHeader* g = m.find_gauge(args[0]);
  if (g == nullptr) throw HostError("unknown gauge \"" + args[0] + "\"");
  std::printf("%s: version %" PRIu32 ", %" PRIu32 " mm, gauge callback %s\n", g->name,
              g->version, g->default_size_mm, callback_column(m.linkage(), g));
  int index = 0;
  for (auto [e, depth] : drawing_order(g)) {
    std::printf("#%-3d %*s%s bitmap=%" PRId32 " pos=(%" PRId32 ",%" PRId32 ") offset=(%" PRId32
                ",%" PRId32 ") flags=0x%" PRIx32 " failures=%s %s\n",
                index++, depth * 2, "", element_kind(e->kind).name, e->bitmap, e->position.x,
                e->position.y, e->offset.x, e->offset.y, e->image_flags,
                failures(e->failures).c_str(), kind_fields(e).c_str());
  }
  std::printf("mouse rectangles:\n");
  int child_index = 0;
  for (MouseRect* r = g->mouse_rects; r != nullptr; ++r) {
    std::printf("  %-11s", rect_kind_name(r->kind));
    if (r->kind == child) std::printf(" [%d]", child_index++);
    if (r->kind != end_of_list)
      std::printf(" box=(%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRId32 ") cursor=%" PRId32
                  " help=%" PRIu32 " flags=0x%" PRIx32,
                  r->x, r->y, r->w, r->h, r->cursor, r->help_id, r->mouse_flags);
    if (r->kind == tooltip)
      std::printf(" text=\"%s\" shows=\"%s\"", r->tooltip_text ? r->tooltip_text : "",
                  gauge_tooltip(g, VariableStore()).value_or("").c_str());
    else if (r->key_event != 0)
      std::printf(" key=0x%" PRIX32, r->key_event);
    else if (r->function != nullptr)
      std::printf(" function");
    std::printf("\n");
    if (r->kind == end_of_list) break;
  }
  return 0;
}
