/*
 * Turns a verb's words into a module path, options and positional words. The verbs share one order
 * of calls: printed_help first, then take_module_option, which removes its words from the list,
 * then parse_options on what remains, since that one would refuse --module as unknown.
 * number_option then reads single values out of the parsed result. Bad input leaves as a
 * HostError, so a caller gets either a complete result or none.
 */
#include <algorithm>
#include <cstdio>
#include <optional>

#include "host/cli.h"
#include "host/cli_suggest.h"
#include "host/error.h"
#include "host/module.h"
#include "host/scenario.h"

std::string take_module_option(Args& args) {
  std::string path;
  // The loop has no step of its own: erasing moves the next word into place i, so i advances only
  // past words that stay. For "ASI --module x.gau --scale", the erase at i = 1 leaves "--scale" at
  // 1. The "--" itself stays for parse_options.
  for (size_t i = 0; i < args.size() && args[i] != "--";) {
    size_t words = 0;
    if (args[i].rfind("--module=", 0) == 0) {
      path = args[i].substr(9);
      words = 1;
    } else if (args[i] == "--module") {
      if (i + 1 >= args.size()) throw HostError("--module needs a file name");
      path = args[i + 1];
      words = 2;
    } else {
      ++i;
      continue;
    }
    if (path.empty()) throw HostError("--module needs a file name");
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i + words));
  }
  return path.empty() ? default_module_path() : path;
}

bool wants_help(const Args& args) {
  auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end,
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

bool printed_help(const Args& args, const char* usage) {
  if (!wants_help(args)) return false;
  std::printf("%s", usage);
  return true;
}

ParsedArgs parse_options(const Args& args, const std::vector<OptionSpec>& options,
                         const std::string& verb) {
  ParsedArgs parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      parsed.positional.insert(parsed.positional.end(), args.begin() + static_cast<long>(i) + 1,
                               args.end());
      break;
    }
    // A negative number standing alone, such as -5, is not positional: it starts with a dash and
    // is looked up as an option.
    if (a.size() < 2 || a[0] != '-') {
      parsed.positional.push_back(a);
      continue;
    }
    // "--opt=value": only long options carry their value in the same word.
    std::string name = a;
    std::optional<std::string> inline_value;
    // The split is at the first "=", so "--opt=a=b" gives the value "a=b".
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      inline_value = a.substr(eq + 1);
    }
    // Either spelling matches, but the result is stored under opt->name, so callers look up the
    // long name only.
    auto opt = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) {
      return name == o.name || (o.alias != nullptr && name == o.alias);
    });
    if (opt == options.end()) {
      // --module and --help are every verb's (taken before the verb's own).
      std::vector<std::string> known{"--module", "--help"};
      for (const OptionSpec& o : options) known.push_back(o.name);
      std::string hint = did_you_mean(name, known);
      throw HostError("unknown option \"" + name + "\"" +
                      (hint.empty() ? " (try panelhost " + verb + " --help)" : hint));
    }
    if (!opt->takes_value) {
      if (inline_value) throw HostError(std::string(opt->name) + " takes no value");
      parsed.flags.insert(opt->name);
      continue;
    }
    if (inline_value && inline_value->empty()) throw HostError(name + " needs " + opt->needs);
    if (!inline_value) {
      if (i + 1 >= args.size()) throw HostError(name + " needs " + opt->needs);
      // The next word is taken whatever it looks like, which lets a value start with a dash, as in
      // "--opt -5". The ++i keeps it from being parsed again.
      inline_value = args[++i];
    }
    parsed.values[opt->name] = *inline_value;
  }
  return parsed;
}

double number_option(const ParsedArgs& p, const char* name, double low, double high,
                     double fallback) {
  if (!p.values.count(name)) return fallback;
  std::string v = p.value(name);
  std::optional<double> d = parse_double(v);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. The
  // fallback above is returned without a range check.
  if (!d || !(*d >= low && *d <= high)) {
    char b[64];
    std::snprintf(b, sizeof b, "%g to %g", low, high);
    throw HostError(std::string(name) + " expects a number from " + b + ", got \"" + v + "\"");
  }
  return *d;
}
