// The host's input files (scenario scripts, panel configurations, window
// bitmaps, resource packs) are read only as regular files of a bounded size:
// a FIFO would block the host in open() and a device such as /dev/zero never
// ends.
#pragma once

#include <cstdint>
#include <string>

// Throws HostError "PATH: CANNOT", with " (not a regular file)" or " (larger
// than N MiB)" added when that is why, unless `path` names a regular file of
// at most `ceiling` bytes.
void check_input_file(const std::string& path, const std::string& cannot, uint64_t ceiling);

// The whole file, checked as above; the file is read no further than
// `ceiling` bytes however it grows.
std::string read_input_file(const std::string& path, const std::string& cannot, uint64_t ceiling);

// `text` without a UTF-8 byte-order mark at its start: a file saved with one
// reads as its text.
std::string without_bom(const std::string& text);

inline constexpr uint64_t mib = 1024 * 1024;
