// The host's token and key-event tables against themselves and against
// docs/host-variables.md, so that the tables the host uses and the page
// readers are sent to cannot drift apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/names.h"
#include "host/variables.h"

namespace {

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t");
  auto e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The rows of one table of the page: those starting "| 0x" between the
// heading `section` and the next heading, split into trimmed cells.
std::vector<std::vector<std::string>> page_rows(const std::string& section) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/docs/host-variables.md");
  EXPECT_TRUE(in) << "cannot open docs/host-variables.md";
  std::vector<std::vector<std::string>> rows;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inside = line == "## " + section;
    if (!inside || line.rfind("| 0x", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(trim(cell));
    rows.push_back(cells);
  }
  return rows;
}

struct PageToken {
  std::string name, type;
};

// The token rows of the page's table: token -> name and "double" or
// "integer". Duplicate rows are reported through `duplicates`.
std::map<uint32_t, PageToken> documented_tokens(std::vector<std::string>& duplicates) {
  std::map<uint32_t, PageToken> tokens;
  for (const auto& cells : page_rows("The tokens")) {
    EXPECT_GE(cells.size(), 6u) << "short row: " << cells[0];
    if (cells.size() < 6) continue;
    uint32_t token = static_cast<uint32_t>(std::stoul(cells[0], nullptr, 16));
    if (!tokens.emplace(token, PageToken{cells[1], cells[3]}).second)
      duplicates.push_back(cells[0]);
  }
  return tokens;
}

bool lower_case_name(const char* s) {
  if (s == nullptr || *s == '\0') return false;
  for (; *s != '\0'; ++s)
    if (!((*s >= 'a' && *s <= 'z') || (*s >= '0' && *s <= '9') || *s == '_')) return false;
  return true;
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
    EXPECT_TRUE(lower_case_name(tokens[i].name)) << tokens[i].name;
    EXPECT_EQ(find_token_named(tokens[i].name), &tokens[i]) << "name used twice";
    if (i > 0) {
      EXPECT_LT(tokens[i - 1].token, tokens[i].token) << "not above the token before it";
    }
    EXPECT_EQ(find_token(tokens[i].token), &tokens[i]);
  }
}

TEST(VariableTable, PageListsTheSameTokensWithTheSameTypes) {
  std::vector<std::string> duplicates;
  std::map<uint32_t, PageToken> page = documented_tokens(duplicates);
  EXPECT_TRUE(duplicates.empty()) << "listed twice: " << ::testing::PrintToString(duplicates);

  for (const TokenInfo& t : host_tokens()) {
    auto it = page.find(t.token);
    if (it == page.end()) {
      ADD_FAILURE() << hex(t.token) << " is in the table but not on the page";
      continue;
    }
    EXPECT_EQ(it->second.type, t.integer ? "integer" : "double") << hex(t.token);
    EXPECT_EQ(it->second.name, t.name) << hex(t.token);
    page.erase(it);
  }
  for (const auto& [token, row] : page)
    ADD_FAILURE() << hex(token) << " is on the page but not in the table";
}

// A slot's token is resolved once: its host_ref then names the value's cell,
// and a slot resolved by another store (the module's slots outlive a host) or
// whose token changed is resolved again rather than read through a stale cell.
TEST(VariableStore, SlotsResolveOnceAndNeverReadAStaleCell) {
  VariableStore a, b;
  a.set(0x340, 12.5);
  b.set(0x340, 3.0);
  a.set(0x2e, 0x80);
  HostVariable gs{0x340, nullptr, 0, {0.0}, 0.0};
  a.refresh(gs);
  ASSERT_NE(gs.host_ref, nullptr);
  void* const cell = gs.host_ref;
  EXPECT_EQ(gs.current, 12.5);
  a.set(0x340, 13.0);
  a.refresh(gs);
  EXPECT_EQ(gs.host_ref, cell) << "resolved again";
  EXPECT_EQ(gs.current, 13.0);
  EXPECT_EQ(gs.previous, 12.5);

  b.refresh(gs);  // another store: its own cell
  EXPECT_EQ(gs.current, 3.0);
  EXPECT_NE(gs.host_ref, cell);

  gs.token = 0x2e;  // same slot, another token: an integer now
  b.refresh(gs);
  EXPECT_EQ(gs.current_u32, 0u);
  a.refresh(gs);
  EXPECT_EQ(gs.current_u32, 0x80u);
  EXPECT_EQ(a.slot_value(gs), 128.0);

  HostVariable unknown{0x999, nullptr, 0, {0.0}, 0.0};
  a.set(0x999, 7.0);
  a.refresh(unknown);
  EXPECT_EQ(unknown.host_ref, nullptr);
  EXPECT_EQ(unknown.current, 7.0);
  EXPECT_EQ(a.get(0x999), 7.0);
  EXPECT_EQ(a.get(0x998), 0.0);
}

// An integer token's slot holds the 32-bit reading of the host's double in
// its low bits, the high bits zero, and 0 for a double with no 32-bit
// reading; a host_ref pointing inside the store's cells but not at the start
// of one is no cell, and the slot is resolved again.
TEST(VariableStore, IntegerSlotsHoldThe32BitReading) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double value;
    uint64_t held;
  } rows[] = {
      {0x80, 0x80},         {2.9, 2},
      {-0.5, 0},            {-1.0, 0xFFFFFFFFu},
      {-2147483648.5, 0x80000000u}, {-2147483649.0, 0},
      {4294967295.9, 0xFFFFFFFFu},  {4294967296.0, 0},
      {nan, 0},             {-std::numeric_limits<double>::infinity(), 0},
  };
  VariableStore store;
  HostVariable flags{0x2e, nullptr, 0, {0.0}, 0.0};
  for (const Row& r : rows) {
    store.set(0x2e, r.value);
    flags.current = 1234.5;  // every bit of the 64 written
    store.refresh(flags);
    uint64_t bits = 0;
    std::memcpy(&bits, &flags.current, sizeof bits);
    EXPECT_EQ(bits, r.held) << r.value;
  }

  HostVariable speed{0x340, nullptr, 0, {0.0}, 0.0};
  store.set(0x340, 41.0);
  store.refresh(speed);
  void* const cell = speed.host_ref;
  speed.host_ref = static_cast<char*>(cell) + 4;  // inside the cell, not at it
  store.set(0x340, 42.0);
  store.refresh(speed);
  EXPECT_EQ(speed.host_ref, cell);
  EXPECT_EQ(speed.current, 42.0);
  EXPECT_EQ(speed.previous, 41.0);
}

TEST(VariableTable, UnknownNamesFindNothing) {
  EXPECT_EQ(find_token_named("ground_speed_mps"), find_token(0x340));
  for (const char* name : {"", "tok_ground_speed_mps", "Ground_speed_mps", "ground_speed"})
    EXPECT_EQ(find_token_named(name), nullptr) << name;
}

// Key events: sorted, each above 0x10000 with a name and a description, and
// the page's table the same, row for row.
TEST(KeyEvents, SortedNamedDescribedAndOnThePage) {
  auto events = key_events();
  ASSERT_FALSE(events.empty());
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(hex(events[i].event));
    EXPECT_GE(events[i].event, 0x10000u);
    if (i > 0) {
      EXPECT_LT(events[i - 1].event, events[i].event) << "not above the one before";
    }
    EXPECT_TRUE(lower_case_name(events[i].name)) << events[i].name;
    ASSERT_NE(events[i].description, nullptr);
    EXPECT_STRNE(events[i].description, "");
    EXPECT_EQ(find_key_event(events[i].event), &events[i]);
    EXPECT_EQ(find_key_event_named(events[i].name), &events[i]) << "name used twice";
  }
  EXPECT_EQ(find_key_event(0x10000), nullptr);
  EXPECT_EQ(find_key_event_named("engine1_start")->event, 0x1018Cu);

  auto rows = page_rows("Key events");
  ASSERT_EQ(rows.size(), events.size()) << "the page's key events differ in number";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_GE(rows[i].size(), 3u);
    EXPECT_EQ(std::stoul(rows[i][0], nullptr, 16), events[i].event) << rows[i][0];
    EXPECT_EQ(rows[i][1], std::string("key_") + events[i].name) << rows[i][0];
    EXPECT_EQ(rows[i][2], events[i].description) << rows[i][0];
  }
}

}  // namespace
