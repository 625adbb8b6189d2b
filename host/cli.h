// The verbs of panelhost. Each takes the words after the verb and returns the
// exit status: 0 success, 1 a check failed, 2 bad input.
//
// Every verb reads its words the same way (parse_options): "--opt value" or
// "--opt=value", a flag alone, "--" ending the options (what follows is
// taken as it is, a file named "-x.scn" say), "--module FILE.gau" anywhere
// (panelhost also takes it before the verb), and an unknown option refused
// with the nearest known one.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

using Args = std::vector<std::string>;

// Takes "--module PATH" or "--module=PATH" out of the words before any "--";
// the last given counts (default: gauges/KALVER.gau beside panelhost).
std::string take_module_option(Args& args);
// -h or --help before any "--".
bool wants_help(const Args& args);
// With -h or --help, prints `usage` on standard output and answers true: a
// verb then returns 0.
bool printed_help(const Args& args, const char* usage);

// One option of a verb: "--scale" (and maybe a short "-s"), with a value or a
// flag.
struct OptionSpec {
  const char* name;
  const char* alias = nullptr;
  bool takes_value = false;
  const char* needs = "a value";  // "NAME needs ..." when the value is missing
};

struct ParsedArgs {
  std::map<std::string, std::string> values;  // by the option's name; the last given wins
  std::set<std::string> flags;                // by the option's name
  Args positional;                            // in order

  bool has(const std::string& name) const { return values.count(name) || flags.count(name); }
  std::string value(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
};

// Reads a verb's words against its options. Throws HostError for an option
// the verb does not have ("unknown option "--scal" (did you mean "--scale"?)
// ..."), a flag given a value, or an option whose value is missing. A lone
// "-" is a word, not an option (standard output for -o, say).
ParsedArgs parse_options(const Args& args, const std::vector<OptionSpec>& options,
                         const std::string& verb);

// The number option `name` (parse_double's reading) from low to high, or
// `fallback` when it is not given. Throws HostError "NAME expects a number
// from LOW to HIGH, got "V"" otherwise.
double number_option(const ParsedArgs& p, const char* name, double low, double high,
                     double fallback);

int cmd_list(Args args);
int cmd_tree(Args args);
int cmd_run(Args args);
int cmd_render(Args args);
int cmd_sounds(Args args);
int cmd_film(Args args);
