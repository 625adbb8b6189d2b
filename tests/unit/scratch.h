// A file name of this test process's own in the temporary folder: ctest runs
// tests in parallel processes, which must not share scratch files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

inline std::string scratch_path(const std::string& name) {
  return ::testing::TempDir() + "/kvtest-" + std::to_string(getpid()) + "-" + name;
}

// A folder of this test process's own, made on first use.
#include <sys/stat.h>
inline std::string scratch_dir() {
  std::string dir = ::testing::TempDir() + "/kvtest-" + std::to_string(getpid());
  mkdir(dir.c_str(), 0755);
  return dir;
}
