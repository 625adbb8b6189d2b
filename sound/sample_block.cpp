// Sample blocks (see sample_block.h). On Windows every block comes from the
// heap: the loader there copies through the multimedia system's buffer, and
// the heap serves it as well as anything.
#include "sound/sample_block.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// In front of every block's bytes: the bytes mapped for it, or 0 for a heap
// block. 64 bytes keep a mapped block's samples on a cache line's boundary;
// a heap block's are as aligned as the heap's own blocks.
struct Head {
  size_t mapped_bytes;
};
constexpr size_t head_bytes = 64;
static_assert(sizeof(Head) <= head_bytes);

constexpr size_t huge_page_bytes = size_t{2} << 20;
// Blocks from a huge page on are mapped; smaller ones the heap serves as
// well, and gives back for the next.
constexpr size_t mapped_least_bytes = huge_page_bytes;

Head* head_of(uint8_t* block) { return reinterpret_cast<Head*>(block - head_bytes); }

uint8_t* heap_new(size_t bytes) {
  // Where size_t is 32 bits, the head and the largest blocks together pass
  // its end: no memory for them rather than a short block.
  if constexpr (sizeof(size_t) <= sizeof(uint32_t))
    if (bytes > SIZE_MAX - head_bytes) return nullptr;
  auto* base = static_cast<uint8_t*>(std::malloc(head_bytes + bytes));
  if (base == nullptr) return nullptr;
  reinterpret_cast<Head*>(base)->mapped_bytes = 0;
  return base + head_bytes;
}

#if !defined(_WIN32)
size_t page_bytes() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

size_t round_up(size_t n, size_t unit) { return (n + unit - 1) / unit * unit; }

// A mapping of `length` bytes (whole pages) beginning on a huge-page boundary:
// more is reserved, and what lies outside is given back at once.
uint8_t* map_aligned(size_t length) {
  const size_t reserve = length + huge_page_bytes - page_bytes();
  void* m = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  auto* start = static_cast<uint8_t*>(m);
  auto at = reinterpret_cast<uintptr_t>(start);
  auto* base = reinterpret_cast<uint8_t*>(round_up(at, huge_page_bytes));
  if (base != start) munmap(start, static_cast<size_t>(base - start));
  uint8_t* end = start + reserve;
  if (base + length != end) munmap(base + length, static_cast<size_t>(end - (base + length)));
  // Advice only: without huge pages the block is still a block.
  madvise(base, length, MADV_HUGEPAGE);
  return base;
}
#endif

}  // namespace

uint8_t* sample_block_new(uint32_t bytes) {
#if !defined(_WIN32)
  if (bytes >= mapped_least_bytes) {
    const size_t length = round_up(head_bytes + bytes, page_bytes());
    uint8_t* base = map_aligned(length);
    if (base == nullptr) return nullptr;
    reinterpret_cast<Head*>(base)->mapped_bytes = length;
    return base + head_bytes;
  }
#endif
  return heap_new(bytes);
}

uint8_t* sample_block_shrink(uint8_t* block, uint32_t used) {
  if (block == nullptr) return nullptr;
  Head* head = head_of(block);
#if !defined(_WIN32)
  if (head->mapped_bytes != 0) {
    // Whole pages past the used bytes go back; the head's page stays.
    const size_t keep = round_up(head_bytes + used, page_bytes());
    auto* base = reinterpret_cast<uint8_t*>(head);
    if (keep < head->mapped_bytes && munmap(base + keep, head->mapped_bytes - keep) == 0)
      head->mapped_bytes = keep;
    return block;
  }
#endif
  // An empty shrink keeps the block as it is, as a failed one does.
  if (used == 0) return block;
  void* shrunk = std::realloc(head, head_bytes + used);
  return shrunk != nullptr ? static_cast<uint8_t*>(shrunk) + head_bytes : block;
}

void sample_block_free(uint8_t* block) {
  if (block == nullptr) return;
  Head* head = head_of(block);
#if !defined(_WIN32)
  if (head->mapped_bytes != 0) {
    munmap(head, head->mapped_bytes);
    return;
  }
#endif
  std::free(head);
}
