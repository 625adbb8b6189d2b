// The host's token table against itself and against docs/host-variables.md,
// so that the table the host uses and the page readers are sent to cannot
// drift apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/variables.h"

namespace {

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  auto e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The token rows of the page's table: token -> "double" or "integer".
// Duplicate rows are reported through `duplicates`.
std::map<uint32_t, std::string> documented_tokens(std::vector<std::string>& duplicates) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/docs/host-variables.md");
  EXPECT_TRUE(in) << "cannot open docs/host-variables.md";
  std::map<uint32_t, std::string> tokens;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| 0x", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(trim(cell));
    EXPECT_GE(cells.size(), 5u) << "short row: " << line;
    if (cells.size() < 5) continue;
    uint32_t token = static_cast<uint32_t>(std::stoul(cells[0], nullptr, 16));
    if (!tokens.emplace(token, cells[2]).second) duplicates.push_back(cells[0]);
  }
  return tokens;
}

std::string hex(uint32_t t) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%04x", t);
  return b;
}

TEST(VariableTable, SortedWithoutDuplicatesAndEveryTokenStartsAtZero) {
  auto tokens = host_tokens();
  ASSERT_FALSE(tokens.empty());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    SCOPED_TRACE(hex(tokens[i].token));
    EXPECT_NE(tokens[i].token, 0u) << "token 0 means an empty slot";
    EXPECT_EQ(tokens[i].initial, 0.0);
    ASSERT_NE(tokens[i].role, nullptr);
    EXPECT_STRNE(tokens[i].role, "");
    if (i > 0) {
      EXPECT_LT(tokens[i - 1].token, tokens[i].token) << "not above the token before it";
    }
    EXPECT_EQ(find_token(tokens[i].token), &tokens[i]);
  }
}

TEST(VariableTable, PageListsTheSameTokensWithTheSameTypes) {
  std::vector<std::string> duplicates;
  std::map<uint32_t, std::string> page = documented_tokens(duplicates);
  EXPECT_TRUE(duplicates.empty()) << "listed twice: " << ::testing::PrintToString(duplicates);

  for (const TokenInfo& t : host_tokens()) {
    auto it = page.find(t.token);
    if (it == page.end()) {
      ADD_FAILURE() << hex(t.token) << " is in the table but not on the page";
      continue;
    }
    EXPECT_EQ(it->second, t.integer ? "integer" : "double") << hex(t.token);
    page.erase(it);
  }
  for (const auto& [token, type] : page)
    ADD_FAILURE() << hex(token) << " is on the page but not in the table";
}

}  // namespace
