/*
 * Read splits a range at block boundaries and copies from the blocks that Fetch finds or loads.
 * Update patches held blocks after a write, and Clear empties them all.
 */
#include "services/tables/block_cache.h"

#include <algorithm>
#include <cstring>

namespace quillaby {

BlockCache::BlockCache() : blocks_(kBlocks) {}

Status BlockCache::Fetch(const LockedFile& file, uint64_t number, Block** block) {
  Block* victim = &blocks_[0];
  for (Block& b : blocks_) {
    if (b.number == number) {
      b.last_use = ++uses_;
      *block = &b;
      return Status();
    }
    // Blocks not yet used have last_use 0 and so are taken first.
    if (b.last_use < victim->last_use) victim = &b;
  }
  // Emptied before the read: if ReadAt fails, the half-overwritten bytes must not be found under
  // the old number.
  victim->number = UINT64_MAX;
  victim->bytes.resize(kBlockSize);
  size_t got = 0;
  Status s = file.ReadAt(number * kBlockSize, victim->bytes.data(), kBlockSize, &got);
  if (!s.ok()) return s;
  victim->number = number;
  victim->length = got;
  victim->last_use = ++uses_;
  *block = victim;
  return Status();
}

Status BlockCache::Read(const LockedFile& file, uint64_t offset, size_t size, char* to,
                        size_t* got) {
  size_t done = 0;
  while (done < size) {
    // Ten bytes at offset 65530 take 6 from block 0, then 4 from the start of block 1.
    const uint64_t at = offset + done;
    Block* block = nullptr;
    Status s = Fetch(file, at / kBlockSize, &block);
    if (!s.ok()) return s;
    const size_t within = static_cast<size_t>(at % kBlockSize);
    // Also keeps the subtraction below from wrapping.
    if (within >= block->length) break;
    const size_t n = std::min(size - done, block->length - within);
    std::memcpy(to + done, block->bytes.data() + within, n);
    done += n;
    if (block->length < kBlockSize) break;  // the file ends in this block
  }
  *got = done;
  return Status();
}

void BlockCache::Update(uint64_t offset, const char* data, size_t size) {
  for (Block& b : blocks_) {
    if (b.number == UINT64_MAX) continue;
    const uint64_t start = b.number * kBlockSize;
    const uint64_t end = std::min(offset + size, start + kBlockSize);
    const uint64_t from = std::max(offset, start);
    if (from >= end) continue;
    const size_t within = static_cast<size_t>(from - start);
    // With 100 bytes held and a write at 150, bytes 100 to 149 are unknown, so the block is
    // dropped.
    if (within > b.length) {
      b.number = UINT64_MAX;  // a gap the block never held
      continue;
    }
    std::memcpy(b.bytes.data() + within, data + (from - offset), static_cast<size_t>(end - from));
    // Lengths grow here but do not shrink, so cutting the file short calls for Clear.
    b.length = std::max(b.length, static_cast<size_t>(end - start));
  }
}

void BlockCache::Clear() {
  for (Block& b : blocks_) {
    b.number = UINT64_MAX;
    b.length = 0;
  }
}

}  // namespace quillaby
