#include <algorithm>

#include "host/cli.h"
#include "host/error.h"
#include "host/module.h"

std::string take_module_option(Args& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--module") continue;
    if (i + 1 >= args.size()) throw HostError("--module needs a file name");
    std::string path = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return path;
  }
  return default_module_path();
}

bool wants_help(const Args& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}
