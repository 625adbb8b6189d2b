// docs/abi.md gives every record field's offset and size: check the column
// of this platform against the compiler's layout.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/abi/fields.h"

namespace {

// Text before the first '|' is read and dropped, so index 0 is the first table column: "| A | b |"
// gives {"A", "b"}. A line without any '|' gives an empty list.
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  std::string cell;
  std::getline(s, cell, '|');
  while (std::getline(s, cell, '|')) {
    auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
    // A blank cell still takes its place as "", which keeps the later column indexes right.
    out.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
  }
  return out;
}

TEST(Abi, DocumentedLayoutMatchesTheNativeBuild) {
  static_assert(sizeof(void*) == 8, "the table's second column is 64-bit Linux");
  std::ifstream doc(std::string(KV_SOURCE_DIR) + "/docs/abi.md");
  ASSERT_TRUE(doc) << "docs/abi.md missing";
  std::map<std::string, std::pair<size_t, size_t>> documented;  // "Record.field" -> off, size
  std::string line;
  while (std::getline(doc, line)) {
    auto c = cells(line);
    // Skips prose and narrower tables, the header row and the dashed rule, none of which hold
    // numbers for std::stoul.
    if (c.size() < 6 || c[0] == "Record" || c[0].starts_with("---")) continue;
    // std::stoul throws on an empty string, so a blank offset counts as 0.
    size_t off = c[4].empty() ? 0 : std::stoul(c[4]);
    documented[c[0] + "." + c[1]] = {off, std::stoul(c[5])};
  }
  for (const FieldLayout& f : abi_fields) {
    auto it = documented.find(std::string(f.record) + "." + f.field);
    ASSERT_NE(it, documented.end()) << f.record << "." << f.field << " not documented";
    EXPECT_EQ(it->second.first, f.offset) << f.record << "." << f.field;
    EXPECT_EQ(it->second.second, f.size) << f.record << "." << f.field;
  }
  for (const RecordLayout& r : abi_records) {
    auto it = documented.find(std::string(r.record) + ".(whole record)");
    ASSERT_NE(it, documented.end()) << r.record;
    EXPECT_EQ(it->second.second, r.size) << r.record;
  }
  // Every compiled entry was found above, so a larger count means the document describes something
  // the build does not have.
  EXPECT_EQ(documented.size(), std::size(abi_fields) + std::size(abi_records));
}

}  // namespace
