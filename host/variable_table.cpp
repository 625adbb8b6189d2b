// Every host variable the panel reads, sorted by token, made from the one
// table the module names its slots by (frame/tokens.h): its name without the
// tok_ prefix, whether it is carried as an integer in the low 32 bits of the
// slot, the value the host starts with, and its role as the gauges read it.
// docs/host-variables.md lists the same table; a unit test keeps the two in
// step.
#include "host/variable_table.h"

#include "frame/tokens.h"

#define KV_TOKEN_INFO(name, token, integer, initial, role) \
  {token, integer, initial, role, #name + 4 /* past "tok_" */},
const TokenInfo token_table[] = {KV_TOKENS(KV_TOKEN_INFO)};
#undef KV_TOKEN_INFO
const std::size_t token_table_count = sizeof token_table / sizeof token_table[0];
