// The gauge catalogue as the host reads it: the 49 headers in Linkage order,
// their fixed fields, element lists and mouse-rectangle lists, checked gauge by
// gauge against one table.
#include <gtest/gtest.h>

#include <iterator>

#include <set>
#include <string>

#include "frame/catalogue.h"
#include "frame/element_model.h"
#include "frame/names.h"
#include "host/names.h"

// Without braces, extern "C" makes this a declaration and not a definition, and gives the const
// object the external linkage it would otherwise lack.
extern "C" const NameCatalogue KalverNames;

namespace {

// What one gauge's header must hold. A row's position in the table matters as much as its fields:
// it is the index expected in both Linkage.gauges and KalverNames.gauges.
struct CatalogueRow {
  GaugeHeader* header;
  const char* name;
  uint32_t default_size_mm;
  GaugeCallback callback;  // nullptr: the header names none
  // Expected in the first mouse record only; the help ids of the records after it must be 0.
  uint32_t parent_help_id;
};

// clang-format off
const CatalogueRow catalogue[] = {
    {&gauge_oh,    "OH",    599, oh_callback,    0},
    {&gauge_gs,    "GS",    831, gs_callback,    0},
    {&gauge_pfd,   "PFD",   165, pfd_callback,   0},
    {&gauge_asi,   "ASI",   189, nullptr,        43778},
    {&gauge_nd,    "ND",    156, nd_callback,    0},
    {&gauge_ann,   "ANN",   153, ann_callback,   0},
    {&gauge_ind,   "IND",    68, ind_callback,   0},
    {&gauge_gear,  "GEAR",   79, gear_callback,  0},
    {&gauge_gpws,  "GPWS",   56, gpws_callback,  0},
    {&gauge_gop,   "GOP",    28, null_callback,  0},
    {&gauge_clk,   "CLK",    83, clk_callback,   0},
    {&gauge_rmi,   "RMI",   165, nullptr,        0},
    {&gauge_nav,   "NAV",   193, nav_callback,   0},
    {&gauge_tcas,  "TCAS",  260, tcas_callback,  0},
    {&gauge_vs,    "VS",    178, vs_callback,    43894},
    {&gauge_alt,   "ALT",   183, nullptr,        0},
    {&gauge_salt,  "SALT",  123, nullptr,        0},
    {&gauge_satt,  "SATT",   85, nullptr,        0},
    {&gauge_sasi,  "SASI",  126, nullptr,        43778},
    {&gauge_trq1,  "TRQ1",  103, nullptr,        0},
    {&gauge_trq2,  "TRQ2",  103, nullptr,        0},
    {&gauge_tgt1,  "TGT1",  103, nullptr,        0},
    {&gauge_tgt2,  "TGT2",  103, nullptr,        0},
    {&gauge_rpm1,  "RPM1",  103, rpm1_callback,  0},
    {&gauge_rpm2,  "RPM2",  103, nullptr,        0},
    {&gauge_prop1, "PROP1", 103, nullptr,        0},
    {&gauge_prop2, "PROP2", 103, nullptr,        0},
    {&gauge_ff1,   "FF1",   103, nullptr,        0},
    {&gauge_ff2,   "FF2",   103, nullptr,        0},
    {&gauge_fq1,   "FQ1",   103, nullptr,        0},
    {&gauge_fq2,   "FQ2",   103, nullptr,        0},
    {&gauge_oil1,  "OIL1",  103, nullptr,        0},
    {&gauge_oil2,  "OIL2",  103, nullptr,        0},
    {&gauge_poil1, "POIL1", 103, nullptr,        0},
    {&gauge_poil2, "POIL2", 103, nullptr,        0},
    {&gauge_ctrs,  "CTRS",  176, nullptr,        0},
    {&gauge_flap,  "FLAP",  104, nullptr,        0},
    {&gauge_slip,  "SLIP",   90, nullptr,        0},
    {&gauge_rdo,   "RDO",   253, rdo_callback,   0},
    {&gauge_pwr,   "PWR",   455, pwr_callback,   0},
    {&gauge_ohb,   "OHB",    24, nullptr,        0},
    {&gauge_dhl,   "DHL",    22, null_callback,  0},
    {&gauge_vgear, "VGEAR",  72, vgear_callback, 0},
    {&gauge_gps,   "GPS",    32, nullptr,        0},
    {&gauge_ldg,   "LDG",    64, ldg_callback,   0},
    {&gauge_taxi,  "TAXI",   64, nullptr,        0},
    {&gauge_navl,  "NAVL",   64, nullptr,        0},
    {&gauge_bec,   "BEC",    64, nullptr,        0},
    {&gauge_str,   "STR",    64, nullptr,        0},
};
// clang-format on
static_assert(std::size(catalogue) == gauge_count);

// Far more records than any gauge holds: a list that runs past this has lost
// its terminator.
constexpr int runaway = 4096;

// Calls `visit` on every element of the tree under `e`, depth first.
template <typename Visit>
void walk(Element* e, int& budget, Visit visit) {
  // The budget is shared by reference across the whole recursion and drops by one per element. A
  // tree of exactly 4096 elements ends at 0 and passes; one more takes it to -1, which callers
  // read as a runaway. A cycle among the children ends the same way.
  if (e == nullptr || --budget < 0) return;
  visit(e);
  if (e->children == nullptr) return;
  // The budget test also stops this loop; otherwise a child list without its null would go on
  // being read after the budget was spent.
  for (Element* const* c = e->children; *c != nullptr && budget >= 0; ++c) walk(*c, budget, visit);
}

TEST(Catalogue, LinkageHoldsTheFortyNineGaugesInOrderThenNull) {
  // Stops at the first mismatch, because one missing or extra gauge shifts every later entry and
  // would report them all.
  for (int i = 0; i < gauge_count; ++i) {
    const CatalogueRow& row = catalogue[i];
    ASSERT_EQ(Linkage.gauges[i], row.header) << "entry " << i << " should be " << row.name;
  }
  EXPECT_EQ(Linkage.gauges[gauge_count], nullptr);
}

TEST(Catalogue, EveryHeaderAsTheHostReadsIt) {
  for (const CatalogueRow& row : catalogue) {
    const GaugeHeader& g = *row.header;
    SCOPED_TRACE(row.name);

    ASSERT_NE(g.name, nullptr);
    EXPECT_STREQ(g.name, row.name);
    EXPECT_EQ(g.version, 800u);
    EXPECT_EQ(g.default_size_mm, row.default_size_mm);
    EXPECT_EQ(g.callback, row.callback);
    EXPECT_EQ(g.user_data, 0u);
    EXPECT_EQ(g.reserved, 0u);

    // Addresses are compared, so every gauge must share these same seven entry points; only the
    // callback differs between gauges.
    EXPECT_EQ(g.query, &gauge_query);
    EXPECT_EQ(g.install, &gauge_install);
    EXPECT_EQ(g.initialize, &gauge_initialize);
    EXPECT_EQ(g.update, &gauge_update);
    EXPECT_EQ(g.generate, &gauge_generate);
    EXPECT_EQ(g.draw, &gauge_draw);
    EXPECT_EQ(g.kill, &gauge_kill);

    // Exactly one root, then null; every element of the tree belongs to this
    // gauge, and a string has no bitmap.
    ASSERT_NE(g.elements, nullptr);
    // Asserted, not merely expected, because entry 1 may be read only if entry 0 is not already
    // the terminator.
    ASSERT_NE(g.elements[0], nullptr);
    EXPECT_EQ(g.elements[1], nullptr);
    int budget = runaway;
    walk(g.elements[0], budget, [&](Element* e) {
      EXPECT_EQ(e->owner, row.header) << "element with bitmap " << e->bitmap;
      if (e->kind == string) {
        EXPECT_EQ(e->bitmap, -1) << "a string at (" << e->position.x << "," << e->position.y << ")";
      }
    });
    // Negative only if the walk was cut short, in which case the checks above did not reach every
    // element.
    EXPECT_GE(budget, 0) << "element tree does not end";

    // parent (help id per gauge), tooltips, children, end_parent, end_of_list.
    const MouseRect* r = g.mouse_rects;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[0].kind, parent);
    EXPECT_EQ(r[0].cursor, -1);
    EXPECT_EQ(r[0].help_id, row.parent_help_id);
    EXPECT_TRUE(r[0].x == 0 && r[0].y == 0 && r[0].w == 0 && r[0].h == 0);
    int end = 1;
    while (end < runaway && r[end].kind != end_of_list) ++end;
    // From here on `end` is the index of end_of_list. With parent, tooltip, child, child,
    // end_parent, end_of_list it is 5, and the loop below checks records 1 to 3.
    ASSERT_LT(end, runaway) << "mouse rectangles do not end";
    // The shortest valid list is parent, end_parent, end_of_list, where end is 2. With 1, the
    // record before the terminator would be the parent itself.
    ASSERT_GE(end, 2);
    EXPECT_EQ(r[end - 1].kind, end_parent);
    EXPECT_EQ(r[end - 1].cursor, -1);
    bool child_seen = false;
    for (int i = 1; i < end - 1; ++i) {
      EXPECT_TRUE(r[i].kind == child || r[i].kind == tooltip) << "record " << i;
      EXPECT_FALSE(r[i].kind == tooltip && child_seen) << "tooltip after a child, record " << i;
      // Stays true once set, so a tooltip is rejected anywhere after the first child and not just
      // directly behind one.
      child_seen = child_seen || r[i].kind == child;
      EXPECT_EQ(r[i].help_id, 0u) << "record " << i;
    }
    EXPECT_EQ(r[end - 1].help_id, 0u);
  }
}

// Names: the catalogue holds one entry per gauge in Linkage order; a gauge
// that names its elements names every element and every child rectangle, each
// once, lower case with underscores. The five finished gauges are named.
TEST(Catalogue, NamesCoverEveryElementAndChildRectangleOnce) {
  // The version and count are settled before any entry is read, since the loop below indexes
  // KalverNames.gauges up to gauge_count.
  ASSERT_EQ(KalverNames.version, names_version);
  ASSERT_EQ(KalverNames.gauge_count, static_cast<uint32_t>(gauge_count));
  ModuleNames names(&KalverNames);
  ASSERT_TRUE(names.present());
  auto well_formed = [](const char* n) {
    if (n == nullptr || *n == '\0') return false;
    for (; *n != '\0'; ++n)
      if (!((*n >= 'a' && *n <= 'z') || (*n >= '0' && *n <= '9') || *n == '_')) return false;
    return true;
  };
  for (int i = 0; i < gauge_count; ++i) {
    const CatalogueRow& row = catalogue[i];
    SCOPED_TRACE(row.name);
    const GaugeNames* n = KalverNames.gauges[i];
    // Only these gauges must have names. Any other may have a null entry and is skipped, but once
    // it has names it must pass all the checks below.
    for (const char* named : {"OH", "GS", "PFD", "ND", "ASI"}) {
      if (std::string(row.name) == named) {
        EXPECT_NE(n, nullptr) << "no names";
      }
    }
    if (n == nullptr) continue;
    EXPECT_EQ(n->gauge, row.header);
    // Lookup by header must lead to the very entry found by index.
    EXPECT_EQ(names.of(row.header), n);

    // The whole tree is counted, not just the root's direct children, and each gauge starts with a
    // fresh budget.
    int elements = 0, budget = runaway;
    walk(row.header->elements[0], budget, [&](Element*) { ++elements; });
    EXPECT_EQ(n->element_count, static_cast<uint32_t>(elements)) << "element names";
    int children = 0;
    // Tooltips and the framing records are not counted, so a rectangle's name index is its place
    // among the children, not its record number.
    for (const MouseRect* r = row.header->mouse_rects; r->kind != end_of_list; ++r)
      children += r->kind == child;
    EXPECT_EQ(n->rect_count, static_cast<uint32_t>(children)) << "rectangle names";

    for (auto [list, count, what] : {std::tuple{n->elements, n->element_count, "element"},
                                     std::tuple{n->rects, n->rect_count, "rectangle"}}) {
      // A new set for each list: names must be unique among elements and among rectangles, but an
      // element and a rectangle may share one.
      std::set<std::string> seen;
      for (uint32_t k = 0; k < count; ++k) {
        EXPECT_TRUE(well_formed(list[k])) << what << " " << k;
        // A null name has already failed the check above; building a std::string from it would be
        // undefined behaviour.
        if (list[k] != nullptr) {
          EXPECT_TRUE(seen.insert(list[k]).second) << "twice: " << list[k];
        }
      }
    }
  }
  // Looked up both ways.
  EXPECT_STREQ(names.element(&gauge_oh, 14), "l_bat_lamp");
  EXPECT_EQ(names.element_index(&gauge_oh, "l_bat_lamp"), 14u);
  EXPECT_STREQ(names.rect(&gauge_oh, 1), "l_bat");
  EXPECT_EQ(names.rect_index(&gauge_oh, "l_bat"), 1u);
  // An unknown name must give no value, since 0 is a valid index.
  EXPECT_EQ(names.rect_index(&gauge_oh, "no_such"), std::nullopt);
  // The names in the list were checked to be non-null above, so null here means that index 30 is
  // past the end.
  EXPECT_EQ(names.element(&gauge_oh, 30), nullptr);
  // PFD is among the gauges that must have names, so this covers a named gauge without child
  // rectangles, not one without an entry.
  EXPECT_EQ(names.rect(&gauge_pfd, 0), nullptr);
}

// A module without a catalogue, or with one of another version, has no names.
TEST(Catalogue, NamesOfAnotherVersionAreIgnored) {
  EXPECT_FALSE(ModuleNames(static_cast<const NameCatalogue*>(nullptr)).present());
  // A copy, so the module's own catalogue stays intact. Only the version differs, which leaves it
  // as the sole reason for refusal.
  NameCatalogue other = KalverNames;
  other.version = names_version + 1;
  ModuleNames names(&other);
  EXPECT_FALSE(names.present());
  // Element 0 of OH has a name in the real catalogue, so null shows that the lookups refuse too,
  // not only present().
  EXPECT_EQ(names.element(&gauge_oh, 0), nullptr);
}

}  // namespace
