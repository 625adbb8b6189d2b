/*
 * Gives other sources the token table and its row count.
 */
#pragma once

#include <cstddef>

#include "host/variables.h"

extern const TokenInfo token_table[];
extern const std::size_t token_table_count;
