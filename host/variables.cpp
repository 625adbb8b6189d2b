#include "host/variables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "host/variable_table.h"

std::span<const TokenInfo> host_tokens() { return {token_table, token_table_count}; }

// The table is sorted by token (a test keeps it so); every slot refresh of
// every frame looks its token up here.
const TokenInfo* find_token(uint32_t token) {
  auto tokens = host_tokens();
  auto it = std::lower_bound(tokens.begin(), tokens.end(), token,
                             [](const TokenInfo& t, uint32_t v) { return t.token < v; });
  return it != tokens.end() && it->token == token ? &*it : nullptr;
}

const TokenInfo* find_token_named(std::string_view name) {
  for (const TokenInfo& t : host_tokens())
    if (name == t.name) return &t;
  return nullptr;
}

VariableStore::VariableStore() : table_(host_tokens().data()) {
  cells_.reserve(token_table_count);
  for (const TokenInfo& t : host_tokens()) cells_.push_back(t.initial);
}

void VariableStore::set(uint32_t token, double value) {
  if (const TokenInfo* info = find_token(token))
    cells_[static_cast<std::size_t>(info - token_table)] = value;
  else
    others_[token] = value;
}

double VariableStore::get(uint32_t token) const {
  if (const TokenInfo* info = find_token(token))
    return cells_[static_cast<std::size_t>(info - token_table)];
  auto it = others_.find(token);
  return it == others_.end() ? 0.0 : it->second;
}

void VariableStore::resolve(HostVariable& slot) const {
  const TokenInfo* info = find_token(slot.token);
  slot.host_ref = info != nullptr
                      ? const_cast<double*>(&cells_[static_cast<std::size_t>(info - token_table)])
                      : nullptr;
}

const double* VariableStore::cell_of(const HostVariable& slot) const {
  const auto* p = static_cast<const double*>(slot.host_ref);
  const std::less<const double*> before;
  if (p == nullptr || before(p, cells_.data()) || !before(p, cells_.data() + cells_.size()))
    return nullptr;
  return token_table[p - cells_.data()].token == slot.token ? p : nullptr;
}

std::optional<uint32_t> to_u32(double v) {
  // Inside (-2^31 - 1, 2^32) the 64-bit integer toward zero is exact, and its
  // low 32 bits are the reading (a negative one's two's complement).
  if (!(v > -2147483649.0 && v < 4294967296.0)) return std::nullopt;  // NaN fails both
  return static_cast<uint32_t>(static_cast<int64_t>(v));
}

void VariableStore::refresh_unresolved(HostVariable& slot) const {
  if (slot.token == 0) return;
  resolve(slot);
  if (slot.host_ref != nullptr) {
    refresh(slot);  // resolved: its cell now
    return;
  }
  slot.previous = slot.current;
  slot.current = get(slot.token);  // a token the table does not hold: a double
}

double VariableStore::slot_value(const HostVariable& slot) const {
  const double* cell = cell_of(slot);
  const TokenInfo* info = cell ? &token_table[cell - cells_.data()] : find_token(slot.token);
  if (info != nullptr && info->integer) return static_cast<double>(slot.current_u32);
  return slot.current;
}
