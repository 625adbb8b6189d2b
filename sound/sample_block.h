// The memory of a voice's sample blocks: the converted samples a voice keeps
// and the source samples a load copies out of its file.
//
// A block of a huge page (2 MiB) or more is mapped on its own, 2 MiB-aligned
// and marked for huge pages: filling 10 MB of fresh memory then costs five
// page faults instead of 2,600, and freeing it gives it straight back. A
// smaller block comes from the heap. Each block records in front of its bytes
// how it was had, so that it is shrunk and freed the same way.
#pragma once

#include <cstdint>

// A block of `bytes` bytes, its contents unspecified; nullptr when there is
// no memory for it.
uint8_t* sample_block_new(uint32_t bytes);
// Gives back what lies past the first `used` bytes of a block (used no more
// than it holds): the block, which may have moved. When the shrink cannot be
// made the same block is answered, as large as it was.
uint8_t* sample_block_shrink(uint8_t* block, uint32_t used);
// Frees a block; nullptr does nothing.
void sample_block_free(uint8_t* block);
