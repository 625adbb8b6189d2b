// The host's variables: every token the panel reads, with its name, its role,
// whether the module reads it as a double or as an integer in the low 32 bits,
// and the value the host starts with (frame/tokens.h is the one list).
// docs/host-variables.md lists the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/records.h"

struct TokenInfo {
  uint32_t token;
  bool integer;  // packed decimal digits or a 32-bit flag word
  double initial;
  const char* role;
  const char* name;  // lower case, its unit last: "ground_speed_mps"
};

std::span<const TokenInfo> host_tokens();
const TokenInfo* find_token(uint32_t token);
// The token of that name (as TokenInfo::name, without the tok_ prefix), or null.
const TokenInfo* find_token_named(std::string_view name);

// The host's values. A known token's value lives in a cell of its own; a
// slot's token is resolved once, when the slot is registered or first
// refreshed, and the slot's host-owned field `host_ref` keeps its cell, so a
// refresh reads through a pointer instead of searching. A slot whose
// `host_ref` is not a cell of this store for its token is resolved again (the
// module's slots outlive a host).
class VariableStore {
 public:
  VariableStore();
  void set(uint32_t token, double value);
  // Unknown tokens read 0.
  double get(uint32_t token) const;
  // Finds the slot's cell and keeps it in the slot's host_ref (null for a
  // token the table does not hold).
  void resolve(HostVariable& slot) const;
  // Copies the present value into a slot: a double, or for integer tokens the
  // integer in the low 32 bits with the high bits zero.
  void refresh(HostVariable& slot) const;
  // The value a slot's element shows when it names no callback.
  double slot_value(const HostVariable& slot) const;

 private:
  // The slot's cell if its host_ref is one of this store's, for its token.
  const double* cell_of(const HostVariable& slot) const;
  std::vector<double> cells_;                    // one per token of the table, in its order
  std::unordered_map<uint32_t, double> others_;  // tokens the table does not hold
};

// A double turned into 32 bits as a 32-bit host reads it: truncated toward
// zero, negative values as their two's complement. NaN and values outside
// [-2^31, 2^32) have no 32-bit reading: nullopt.
std::optional<uint32_t> to_u32(double v);
