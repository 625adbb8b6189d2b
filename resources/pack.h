// The bitmap resource pack the native host reads: every bitmap the module
// addresses by id, as the Windows build holds them as BITMAP resources.
//
// File layout (little-endian):
//   "KVPACK01"                      8 bytes
//   count                           u32
//   count entries of                id i32, width u32, height u32, offset u32
//   pixel data                      per entry width*height*3 bytes, B,G,R,
//                                   rows top-down
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Bitmap {
  int32_t id = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> bgr;  // width*height*3, rows top-down

  uint8_t* pixel(uint32_t x, uint32_t y) { return &bgr[(size_t(y) * width + x) * 3]; }
  const uint8_t* pixel(uint32_t x, uint32_t y) const {
    return &bgr[(size_t(y) * width + x) * 3];
  }
};

class ResourcePack {
 public:
  // Throws std::runtime_error naming the file and what was wrong.
  static ResourcePack load(const std::string& path);
  void save(const std::string& path) const;

  void add(Bitmap b) { bitmaps_[b.id] = std::move(b); }
  const Bitmap* find(int32_t id) const {
    auto it = bitmaps_.find(id);
    return it == bitmaps_.end() ? nullptr : &it->second;
  }
  const std::map<int32_t, Bitmap>& all() const { return bitmaps_; }

 private:
  std::map<int32_t, Bitmap> bitmaps_;
};

// A 24-bit BMP file of one bitmap (bottom-up rows, padded to 4 bytes), as
// windres takes it.
void write_bmp(const Bitmap& b, const std::string& path);
