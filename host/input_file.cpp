/*
 * Reads whole files under a size limit and turns each failure into a HostError naming the path.
 * The check looks at the file's type and size before it is opened; the reading then counts the
 * bytes again, as the size may have changed in between.
 */
#include "host/input_file.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "host/error.h"

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& cannot, const std::string& why) {
  throw HostError(path + ": " + cannot + (why.empty() ? "" : " (" + why + ")"));
}

// The system's reason in lower case: "permission denied".
std::string reason(const std::error_code& ec) {
  std::string m = ec.message();
  if (!m.empty()) m[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(m[0])));
  return m;
}

// Whole mebibytes are shown as such: 2097152 gives "2 MiB", 1500 gives "1500 bytes".
std::string larger_than(uint64_t ceiling) {
  return ceiling % mib == 0 ? "larger than " + std::to_string(ceiling / mib) + " MiB"
                            : "larger than " + std::to_string(ceiling) + " bytes";
}

}  // namespace

void check_input_file(const std::string& path, const std::string& cannot, uint64_t ceiling) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  // Tested before the error code, so a missing file always gets the same words.
  if (st.type() == fs::file_type::not_found) refuse(path, cannot, "no such file");
  if (ec || !fs::exists(st)) refuse(path, cannot, ec ? reason(ec) : "");
  if (!fs::is_regular_file(st)) refuse(path, cannot, "not a regular file");
  uintmax_t size = fs::file_size(path, ec);
  if (ec) refuse(path, cannot, reason(ec));
  if (size > ceiling) refuse(path, cannot, larger_than(ceiling));
}

std::string read_input_file(const std::string& path, const std::string& cannot, uint64_t ceiling) {
  check_input_file(path, cannot, ceiling);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int e = errno;
    refuse(path, cannot, e != 0 ? reason(std::error_code(e, std::generic_category())) : "");
  }
  std::string text;
  char buf[65536];
  while (in) {
    in.read(buf, sizeof buf);
    text.append(buf, static_cast<size_t>(in.gcount()));
    // Checked after every block, so the text passes the ceiling by at most one buffer before the
    // read is given up.
    if (text.size() > ceiling) refuse(path, cannot, larger_than(ceiling));
  }
  if (in.bad()) refuse(path, cannot, "");
  return text;
}

std::string without_bom(const std::string& text) {
  return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}
