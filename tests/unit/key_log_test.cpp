// The host's key log over long runs: a scenario keeps only the key events its
// lines can still ask for, so memory stays flat however many frames run,
// while `expect key` and `expect no key` answer as before.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>

#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

namespace {

// The glareshield keeps its state on with one key event at every pre-update.
std::string scenario(int frames) {
  std::string path = scratch_path("keys" + std::to_string(frames) + ".scn");
  std::ofstream(path) << "install GS\n"
                      << "frames " << frames << "\n"
                      << "expect key keep_on 1\n"
                      << "expect no key\n";
  return path;
}

// Runs the scenario; answers its output and the largest resident size of any
// program this process has waited for (the runs go from short to long, so
// each one's figure is its own). Freed memory is not held back for checking
// in the sanitizer build.
CliResult run(int frames, uint64_t* peak_bytes) {
  CliResult r = panelhost("run " + scenario(frames),
                          "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0\" ");
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  *peak_bytes = static_cast<uint64_t>(u.ru_maxrss) * 1024;
  return r;
}

}  // namespace

TEST(KeyLog, ALongRunCountsWhatItNoLongerKeeps) {
  uint64_t short_peak = 0, long_peak = 0;
  CliResult r = run(2000, &short_peak);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("saw 1999 unmatched: key 0x10218"), std::string::npos) << r.out;
  r = run(300000, &long_peak);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("saw 299999 unmatched: key 0x10218"), std::string::npos) << r.out;
  // 300,000 events kept would take over 7 MB.
  EXPECT_LT(long_peak, short_peak + (uint64_t{4} << 20));
}

// An ignored event is dropped at once; the first one not ignored is still
// the one `expect key` meets, however many frames came before it.
TEST(KeyLog, IgnoredEventsGoAndTheFirstKeptStaysFirst) {
  std::string path = scratch_path("keys_ignored.scn");
  std::ofstream(path) << "install GS\n"
                      << "frames 3\n"
                      << "ignore key keep_on\n"
                      << "frames 50000\n"
                      << "expect no key\n"
                      << "install RPM1\n"
                      << "frames 20000\n"
                      << "expect key both_low_level 0\n"
                      << "expect key engine1_condition_set -16383\n"
                      << "expect key engine2_condition_set -16383\n";
  CliResult r = panelhost("run " + path);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}
