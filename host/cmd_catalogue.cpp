// panelhost list and panelhost tree: the catalogue and one gauge's records.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "host/cli.h"
#include "host/cli_suggest.h"
#include "host/element_kinds.h"
#include "host/error.h"
#include "host/host.h"
#include "host/names.h"
#include "host/tooltip.h"

namespace {

const char* rect_kind_name(MouseRectKind k) {
  // Indexed by the kind's numeric value, so the words must keep the enum's order, with tooltip
  // last. A larger value gives "unknown" instead of reading past the array.
  static const char* const names[] = {"end_of_list", "parent", "child", "end_parent", "tooltip"};
  return k <= tooltip ? names[k] : "unknown";
}

}  // namespace

// Help and the check for stray words both come before the module is loaded, so neither needs a
// module file that can be opened.
int cmd_list(Args args) {
  if (printed_help(
        args,
        "usage: panelhost list [--module FILE.gau]\n"
        "The gauge catalogue: index, name, default size (mm), gauge callback\n"
        "(yes, none or null), element count, child rectangle count.\n"))
    return 0;
  std::string path = take_module_option(args);
  // The option list is empty, so an option still present here is refused; --module has already
  // been taken out above.
  args = parse_options(args, {}, "list").positional;
  if (!args.empty()) throw HostError("list takes no arguments, got \"" + args[0] + "\"");
  LoadedModule m(path);
  std::printf("%3s  %-6s %5s  %-8s %8s %6s\n", "#", "name", "size", "callback", "elements",
              "rects");
  for (int i = 0; i < m.gauge_count(); ++i) {
    GaugeHeader* g = m.linkage().gauges[i];
    std::printf("%3d  %-6s %5" PRIu32 "  %-8s %8zu %6zu\n", i, g->name, g->default_size_mm,
                callback_word(m.linkage(), g), drawing_order(g).size(), child_rects(g).size());
  }
  return 0;
}

// Prints the gauge's header line, then its elements, then its mouse rectangles. Names are looked
// up by position, so index and child_index must advance in step with the records walked.
int cmd_tree(Args args) {
  if (printed_help(
        args,
        "usage: panelhost tree GAUGE [--module FILE.gau]\n"
        "Every element of GAUGE in drawing order (index, depth, kind, name, bitmap,\n"
        "position, offset, image flags, failure list and the kind's own fields, tokens\n"
        "with their names), then its mouse rectangles (child index and name, key event\n"
        "with its name); a tooltip also shows its text formatted with the host's\n"
        "starting variable values. Scenarios accept the names: GAUGE#name, click GAUGE name.\n"))
    return 0;
  std::string path = take_module_option(args);
  args = parse_options(args, {}, "tree").positional;
  if (args.size() != 1) throw HostError("tree takes one gauge name");
  LoadedModule m(path);
  GaugeHeader* g = m.find_gauge(args[0]);
  if (g == nullptr)
    throw HostError("unknown gauge \"" + args[0] + "\"" + did_you_mean(args[0], m.gauge_names()));
  std::printf("%s: version %" PRIu32 ", %" PRIu32 " mm, gauge callback %s\n", g->name,
              g->version, g->default_size_mm, callback_word(m.linkage(), g));
  const ModuleNames names(m);
  int index = 0;
  for (auto [e, depth] : drawing_order(g)) {
    // The same index is printed after "#" and used to find the name; an element without a name
    // gives null, and the name part is left out.
    const char* name = names.element(g, static_cast<size_t>(index));
    // The %*s pads an empty string to two spaces a level, so depth 3 indents by 6. Temporary
    // strings behind the c_str() calls live until the end of this statement, long enough for
    // printf.
    std::printf("#%-3d %*s%s%s%s bitmap=%" PRId32 " pos=(%" PRId32 ",%" PRId32 ") offset=(%" PRId32
                ",%" PRId32 ") flags=0x%" PRIx32 " failures=%s %s\n",
                index, depth * 2, "", element_kind(e->kind).name, name ? " name=" : "",
                name ? name : "", e->bitmap, e->position.x,
                e->position.y, e->offset.x, e->offset.y, e->image_flags,
                failures_text(e->failures, ",").c_str(), element_kind(e->kind).fields(*e).c_str());
    ++index;
  }
  std::printf("mouse rectangles:\n");
  int child_index = 0;
  // The array carries no count: its end_of_list record is printed and then ends the loop, so an
  // array without one would be overrun. A null mouse_rects leaves the heading alone.
  for (MouseRect* r = g->mouse_rects; r != nullptr; ++r) {
    std::printf("  %-11s", rect_kind_name(r->kind));
    if (r->kind == child) {
      // Only child records are counted, so a parent or tooltip between two children does not shift
      // the numbering. The name is fetched before the increment, so both use the same index.
      const char* name = names.rect(g, static_cast<size_t>(child_index));
      std::printf(" [%d]", child_index++);
      if (name) std::printf(" name=%s", name);
    }
    if (r->kind != end_of_list)
      std::printf(" box=(%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRId32 ") cursor=%" PRId32
                  " help=%" PRIu32 " flags=0x%" PRIx32,
                  r->x, r->y, r->w, r->h, r->cursor, r->help_id, r->mouse_flags);
    // Tooltips are handled first, so a key event or function on one is not printed; on other kinds
    // a key event hides a function.
    if (r->kind == tooltip) {
      std::printf(" text=\"%s\" shows=\"%s\"", r->tooltip_text ? r->tooltip_text : "",
                  gauge_tooltip(g, VariableStore()).value_or("").c_str());
      // The argument is read as TooltipArgs only within this branch. A null argument or a token of
      // 0 leaves the variable out.
      if (const auto* args = static_cast<const TooltipArgs*>(r->argument);
          args != nullptr && args->var.token != 0) {
        std::printf(" var=0x%" PRIx32, args->var.token);
        // The number is already printed, so a token missing from the table still shows in hex; key
        // events below work the same way.
        if (const TokenInfo* t = find_token(args->var.token)) std::printf("(%s)", t->name);
        std::printf("*%g", args->scale);
      }
    } else if (r->key_event != 0) {
      std::printf(" key=0x%" PRIX32, r->key_event);
      if (const KeyEventInfo* k = find_key_event(r->key_event)) std::printf("(%s)", k->name);
    }
    else if (r->function != nullptr)
      std::printf(" function");
    std::printf("\n");
    if (r->kind == end_of_list) break;
  }
  return 0;
}
