// The fuzz target's check over the built voice files and their mutations:
// each file cut short at every length through its headers, and each header
// byte set to 0x00, 0x7F, 0x80 and 0xFF in turn. Every load either gives
// 16-bit PCM of whole frames or fails leaving nothing behind; in the
// sanitizer build every one also runs clean of memory and arithmetic faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fuzz/wave_fuzz.h"
#include "tests/unit/sound_fixture.h"

using namespace fixture;

namespace {

// The bytes of a file that hold its headers: the RIFF header, "fmt " with
// its extra bytes, and the first bytes of the chunks after.
constexpr size_t header_bytes = 96;

}  // namespace

TEST(SoundFuzz, MutatedVoiceFilesLoadOrFailCleanly) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(KV_SIM_DIR "/gauges/KALVER"))
    if (e.path().extension() == ".wav") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 13u);
  native_platform_reset();
  size_t loads = 0;
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::vector<uint8_t> original = read(path.string());
    auto check = [&](const std::vector<uint8_t>& bytes, const std::string& how) {
      ++loads;
      const char* broken = wave_fuzz_check(bytes.data(), bytes.size());
      EXPECT_EQ(broken, nullptr) << how << ": " << (broken ? broken : "");
    };
    check(original, "as built");
    const size_t head = std::min(original.size(), header_bytes);
    for (size_t n = 0; n < head; ++n)
      check(std::vector<uint8_t>(original.begin(), original.begin() + static_cast<long>(n)),
            "cut to " + std::to_string(n) + " bytes");
    for (size_t at = 0; at < head; ++at)
      for (uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
        std::vector<uint8_t> bytes = original;
        bytes[at] = value;
        check(bytes, "byte " + std::to_string(at) + " set to " + std::to_string(value));
      }
  }
  EXPECT_GT(loads, 13u * header_bytes);
}
