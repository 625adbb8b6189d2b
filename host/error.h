#pragma once

#include <stdexcept>
#include <string>

// A failure the host reports in one line (what was wrong and where).
struct HostError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
