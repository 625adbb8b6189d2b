// The host's variables: every token the panel reads, with its name, its role,
// whether the module reads it as a double or as an integer in the low 32 bits,
// and the value the host starts with (frame/tokens.h is the one list).
// docs/host-variables.md lists the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // integer in the low 32 bits with the high bits zero. A slot whose host_ref
  // is its token's cell here is read straight from it, in line.
  void refresh(HostVariable& slot) const {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(slot.host_ref) -
                              reinterpret_cast<std::uintptr_t>(cells_.data());
    if (at >= cells_.size() * sizeof(double) || at % sizeof(double) != 0 ||
        table_[at / sizeof(double)].token != slot.token) {
      refresh_unresolved(slot);
      return;
    }
    const double value = cells_[at / sizeof(double)];
    slot.previous = slot.current;
    if (table_[at / sizeof(double)].integer) {
      const uint64_t bits = u32_or_zero(value);
      std::memcpy(&slot.current, &bits, sizeof bits);
    } else {
      slot.current = value;
    }
  }
  // The value a slot's element shows when it names no callback.
  double slot_value(const HostVariable& slot) const;

 private:
  // The slot's cell if its host_ref is one of this store's, for its token.
  const double* cell_of(const HostVariable& slot) const;
  // refresh for a slot not yet resolved here (or of a token with no cell).
  void refresh_unresolved(HostVariable& slot) const;
  // to_u32, with 0 for a double that has no 32-bit reading.
  static uint32_t u32_or_zero(double v) {
    if (!(v > -2147483649.0 && v < 4294967296.0)) return 0;  // NaN fails both
    return static_cast<uint32_t>(static_cast<int64_t>(v));    // truncated toward zero
  }
  const TokenInfo* table_;                       // host_tokens(), a cell's token by index
  std::vector<double> cells_;                    // one per token of the table, in its order
  std::unordered_map<uint32_t, double> others_;  // tokens the table does not hold
};

// A double turned into 32 bits as a 32-bit host reads it: truncated toward
// zero, negative values as their two's complement. NaN and values outside
// [-2^31, 2^32) have no 32-bit reading: nullopt.
std::optional<uint32_t> to_u32(double v);
