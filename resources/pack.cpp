/*
 * Reads and writes the resource pack, and writes single bitmaps as BMP files. Loading brings the
 * whole file into memory, then checks the header, the index size and each entry's bounds before
 * copying that entry's pixels, which is why get32 does no bounds check of its own. Saving walks
 * the id-ordered map twice, index first and pixels second, and the offsets are right only while
 * both walks keep the same order. Numbers pass through the put and get helpers a byte at a time,
 * so the machine's own byte order does not matter.
 */
#include "resources/pack.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {
constexpr char magic[8] = {'K', 'V', 'P', 'A', 'C', 'K', '0', '1'};

void put32(std::ofstream& f, uint32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  f.write(reinterpret_cast<char*>(b), 4);
}
void put16(std::ofstream& f, uint16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  f.write(reinterpret_cast<char*>(b), 2);
}
uint32_t get32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
         uint32_t(d[at + 3]) << 24;
}
}  // namespace

ResourcePack ResourcePack::load(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) throw std::runtime_error(path + ": cannot open the resource pack");
  // The whole file in one read, sized from its end; a stream with no end to
  // seek to is read through to its end instead.
  std::vector<uint8_t> d;
  std::streamoff size = f.tellg();
  if (size >= 0 && f.seekg(0)) {
    d.resize(static_cast<size_t>(size));
    if (!f.read(reinterpret_cast<char*>(d.data()), size) || f.gcount() != size)
      throw std::runtime_error(path + ": cannot read the resource pack");
  } else {
    f.clear();
    d.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  if (d.size() < 12 || std::memcmp(d.data(), magic, 8) != 0)
    throw std::runtime_error(path + ": not a resource pack");
  uint32_t count = get32(d, 8);
  // Dividing the space left avoids a product that could overflow: a 44-byte file has room for (44
  // - 12) / 16 = 2 entries.
  if (count > (d.size() - 12) / 16) throw std::runtime_error(path + ": truncated index");
  ResourcePack pack;
  for (uint32_t i = 0; i < count; ++i) {
    size_t at = 12 + size_t(i) * 16;
    Bitmap b;
    b.id = static_cast<int32_t>(get32(d, at));
    b.width = get32(d, at + 4);
    b.height = get32(d, at + 8);
    uint32_t offset = get32(d, at + 12);
    uint64_t bytes = uint64_t(b.width) * b.height * 3;
    // The size limits also keep the 64-bit product above from wrapping, and offset is compared
    // first so that the subtraction cannot go below zero.
    if (b.width > 16384 || b.height > 16384 || offset > d.size() || bytes > d.size() - offset)
      throw std::runtime_error(path + ": bitmap " + std::to_string(b.id) + " lies outside the file");
    b.bgr.assign(d.begin() + offset, d.begin() + static_cast<long>(offset + bytes));
    // When an id occurs twice, the later entry replaces the earlier.
    pack.add(std::move(b));
  }
  return pack;
}

void ResourcePack::save(const std::string& path) const {
  std::ofstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error(path + ": cannot write the resource pack");
  f.write(magic, 8);
  put32(f, static_cast<uint32_t>(bitmaps_.size()));
  // Pixels start right after the index: at 12 + 2 * 16 = 44 for two bitmaps.
  uint32_t offset = 12 + static_cast<uint32_t>(bitmaps_.size()) * 16;
  for (const auto& [id, b] : bitmaps_) {
    put32(f, static_cast<uint32_t>(id));
    put32(f, b.width);
    put32(f, b.height);
    put32(f, offset);
    offset += static_cast<uint32_t>(b.bgr.size());
  }
  for (const auto& [id, b] : bitmaps_) f.write(reinterpret_cast<const char*>(b.bgr.data()), b.bgr.size());
}

void write_bmp(const Bitmap& b, const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error(path + ": cannot write");
  // Rounds the row up to a multiple of 4: a width of 5 gives 15 bytes, stored as 16.
  uint32_t row = (b.width * 3 + 3) & ~3u;
  uint32_t image = row * b.height;
  f.write("BM", 2);
  put32(f, 54 + image);
  put32(f, 0);
  put32(f, 54);
  put32(f, 40);
  put32(f, b.width);
  put32(f, b.height);
  put16(f, 1);
  put16(f, 24);
  put32(f, 0);
  put32(f, image);
  put32(f, 2835);
  put32(f, 2835);
  put32(f, 0);
  put32(f, 0);
  // Zeroed once; each row overwrites only its pixels, so the padding stays zero.
  std::vector<char> line(row, 0);
  for (uint32_t y = b.height; y-- > 0;) {
    std::memcpy(line.data(), b.pixel(0, y), size_t(b.width) * 3);
    f.write(line.data(), row);
  }
}
