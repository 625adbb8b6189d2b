// Every host variable the panel reads. Filled in from the gauges' needs.
#include "host/variable_table.h"

const TokenInfo token_table[] = {
    {0x0002, false, 0.0, "ground altitude, metres times 256"},
    {0x000b, false, 0.0, "strobe light state"},
    {0x000e, false, 0.0, "landing light state"},
    {0x003c, false, 0.0, "on-ground flag"},
    {0x0049, false, 0.0, "altitude, metres"},
    {0x0083, false, 0.0, "engine 1 generator flag"},
    {0x00a6, false, 0.0, "engine 2 generator flag"},
    {0x0143, false, 0.0, "parking-brake flag"},
    {0x016a, false, 0.0, "crew hatch open"},
    {0x0170, false, 0.0, "beacon light state"},
    {0x0171, false, 0.0, "taxi light state"},
    {0x026b, false, 0.0, "navigation light state"},
    {0x026d, false, 0.0, "wing light state"},
    {0x0340, false, 0.0, "ground speed, metres per second"},
    {0x0364, false, 0.0, "main door open"},
};
const std::size_t token_table_count = sizeof token_table / sizeof token_table[0];
