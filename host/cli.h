// The verbs of panelhost. Each takes the words after the verb and returns the
// exit status: 0 success, 1 a check failed, 2 bad input.
#pragma once

#include <string>
#include <vector>

using Args = std::vector<std::string>;

// Takes "--module PATH" out of args (default: gauges/KALVER.gau beside panelhost).
std::string take_module_option(Args& args);
bool wants_help(const Args& args);

int cmd_list(Args args);
int cmd_tree(Args args);
int cmd_run(Args args);
int cmd_render(Args args);
int cmd_sounds(Args args);
