// The loader's memory and block loops at their edges: sample blocks on each
// side of the sizes where they change from heap to mapping to huge pages,
// shrunk to every kind of length; ADPCM blocks whose samples end inside a
// word of codes or on an odd code.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/native/codecs.h"
#include "sound/sample_block.h"

namespace {

uint8_t pattern_byte(size_t i) { return static_cast<uint8_t>(i * 131 + (i >> 12)); }

}  // namespace

TEST(SampleBlock, EverySizeKeepsItsBytesThroughShrinkAndFree) {
  constexpr uint32_t kib = 1024;
  const uint32_t sizes[] = {1,         4095,        4096 * 3 + 1,  256 * kib - 1, 256 * kib,
                            2048 * kib - 1, 2048 * kib, 2048 * kib + 4097, 5 * 2048 * kib + 100};
  for (uint32_t size : sizes) {
    const uint32_t useds[] = {0, 1, size / 2, size - 1, size};
    for (uint32_t used : useds) {
      SCOPED_TRACE(testing::Message() << size << " bytes shrunk to " << used);
      uint8_t* b = sample_block_new(size);
      ASSERT_NE(b, nullptr);
      for (uint32_t i = 0; i < size; ++i) b[i] = pattern_byte(i);
      b = sample_block_shrink(b, used);
      ASSERT_NE(b, nullptr);
      uint32_t wrong = 0;
      for (uint32_t i = 0; i < used; ++i) wrong += b[i] != pattern_byte(i);
      EXPECT_EQ(wrong, 0u);
      sample_block_free(b);
    }
  }
  sample_block_free(nullptr);
}

namespace {

// One block of random codes with valid headers, decoded with `per_block`
// samples, against the same bytes decoded with the most samples the block
// holds: a block decodes in order, so the shorter must be the longer's start.
struct Shape {
  uint16_t tag;
  uint16_t channels;
  uint32_t block_align;
  uint32_t per_block;
};

std::vector<int16_t> decode(const Shape& s, const std::vector<uint8_t>& block, uint32_t per) {
  AdpcmLayout l;
  l.channels = s.channels;
  l.block_align = s.block_align;
  l.samples_per_block = per;
  l.coefficient_count = 7;
  const int16_t standard[7][2] = {{256, 0},    {512, -256}, {0, 0},     {192, 64},
                                  {240, 0},    {460, -208}, {392, -232}};
  std::memcpy(l.coefficients, standard, sizeof standard);
  std::vector<int16_t> out(size_t{per} * s.channels, 0x5A5A);
  bool ok = s.tag == wave_format_ima_adpcm ? ima_adpcm_to_s16(out.data(), block.data(), 1, l)
                                           : ms_adpcm_to_s16(out.data(), block.data(), 1, l);
  EXPECT_TRUE(ok);
  return out;
}

}  // namespace

TEST(AdpcmBlocks, ABlockCutShortDecodesAsTheStartOfTheWholeBlock) {
  // Samples per block: ending inside a word of eight codes and on one (IMA),
  // on an odd code and an even one (MS), the least and the most.
  const Shape shapes[] = {
      {wave_format_ima_adpcm, 1, 256, 2},   {wave_format_ima_adpcm, 1, 256, 8},
      {wave_format_ima_adpcm, 1, 256, 9},   {wave_format_ima_adpcm, 1, 256, 12},
      {wave_format_ima_adpcm, 1, 256, 500}, {wave_format_ima_adpcm, 2, 256, 5},
      {wave_format_ima_adpcm, 2, 256, 249}, {wave_format_ms_adpcm, 1, 256, 2},
      {wave_format_ms_adpcm, 1, 256, 3},    {wave_format_ms_adpcm, 1, 256, 4},
      {wave_format_ms_adpcm, 1, 256, 499},  {wave_format_ms_adpcm, 2, 256, 3},
      {wave_format_ms_adpcm, 2, 256, 120},
  };
  std::mt19937 random(7);
  for (const Shape& s : shapes) {
    SCOPED_TRACE(testing::Message() << (s.tag == wave_format_ima_adpcm ? "IMA" : "MS") << " "
                                    << s.channels << " channels, " << s.per_block
                                    << " samples per block");
    const uint32_t ch = s.channels;
    const uint32_t most = s.tag == wave_format_ima_adpcm ? 1 + (s.block_align - 4 * ch) * 2 / ch
                                                         : 2 + (s.block_align - 7 * ch) * 2 / ch;
    std::vector<uint8_t> block(s.block_align);
    for (uint8_t& b : block) b = static_cast<uint8_t>(random());
    for (uint32_t c = 0; c < ch; ++c) {
      if (s.tag == wave_format_ima_adpcm)
        block[4 * c + 2] = static_cast<uint8_t>(random() % 89);  // step index
      else
        block[c] = static_cast<uint8_t>(random() % 7);  // predictor
    }
    std::vector<int16_t> whole = decode(s, block, most);
    std::vector<int16_t> cut = decode(s, block, s.per_block);
    whole.resize(cut.size());
    EXPECT_EQ(cut, whole);
  }
}
