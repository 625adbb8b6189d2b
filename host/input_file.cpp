#include "host/input_file.h"

#include <filesystem>
#include <fstream>

#include "host/error.h"

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& cannot, const std::string& why) {
  throw HostError(path + ": " + cannot + (why.empty() ? "" : " (" + why + ")"));
}

std::string larger_than(uint64_t ceiling) {
  return ceiling % mib == 0 ? "larger than " + std::to_string(ceiling / mib) + " MiB"
                            : "larger than " + std::to_string(ceiling) + " bytes";
}

}  // namespace

void check_input_file(const std::string& path, const std::string& cannot, uint64_t ceiling) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) refuse(path, cannot, "");
  if (!fs::is_regular_file(st)) refuse(path, cannot, "not a regular file");
  uintmax_t size = fs::file_size(path, ec);
  if (ec) refuse(path, cannot, "");
  if (size > ceiling) refuse(path, cannot, larger_than(ceiling));
}

std::string read_input_file(const std::string& path, const std::string& cannot, uint64_t ceiling) {
  check_input_file(path, cannot, ceiling);
  std::ifstream in(path, std::ios::binary);
  if (!in) refuse(path, cannot, "");
  std::string text;
  char buf[65536];
  while (in) {
    in.read(buf, sizeof buf);
    text.append(buf, static_cast<size_t>(in.gcount()));
    if (text.size() > ceiling) refuse(path, cannot, larger_than(ceiling));
  }
  if (in.bad()) refuse(path, cannot, "");
  return text;
}
