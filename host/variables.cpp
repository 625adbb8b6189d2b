#include "host/variables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

VariableStore::VariableStore() {
  for (const TokenInfo& t : host_tokens()) values_[t.token] = t.initial;
}

double VariableStore::get(uint32_t token) const {
  auto it = values_.find(token);
  return it == values_.end() ? 0.0 : it->second;
}

std::optional<uint32_t> to_u32(double v) {
  if (std::isnan(v) || v <= -2147483649.0 || v >= 4294967296.0) return std::nullopt;
  double t = std::trunc(v);
  if (t < 0) return static_cast<uint32_t>(static_cast<int32_t>(t));
  return static_cast<uint32_t>(t);
}

void VariableStore::refresh(HostVariable& slot) const {
  if (slot.token == 0) return;
  const TokenInfo* info = find_token(slot.token);
  slot.previous = slot.current;
  double v = get(slot.token);
  if (info != nullptr && info->integer) {
    uint64_t bits = to_u32(v).value_or(0);
    std::memcpy(&slot.current, &bits, sizeof bits);
  } else {
    slot.current = v;
  }
}

double VariableStore::slot_value(const HostVariable& slot) const {
  const TokenInfo* info = find_token(slot.token);
  if (info != nullptr && info->integer) return static_cast<double>(slot.current_u32);
  return slot.current;
}
