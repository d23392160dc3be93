// BlockCache: a few fixed-size blocks of one file kept in memory, so that a
// run of reads on through the file costs one read of the file per block
// rather than one per record. The least recently used block gives way.
//
// The cache does not watch the file: its owner passes every write it makes
// through Update(), which keeps the cached bytes equal to the file's. What
// another program does to the file is not seen until a block is read again,
// so callers that must not act on stale bytes ask the file its size.
#ifndef QUILLABY_SERVICES_TABLES_BLOCK_CACHE_H_
#define QUILLABY_SERVICES_TABLES_BLOCK_CACHE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/base/status.h"
#include "services/tables/file_lock.h"

namespace quillaby {

class BlockCache {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;
  static constexpr size_t kBlocks = 8;

  BlockCache();

  // Copies up to `size` bytes at `offset` of `file` into `to`; *got is less
  // than `size` only where the file ends.
  Status Read(const LockedFile& file, uint64_t offset, size_t size, char* to, size_t* got);
  // Takes in bytes just written to the file at `offset`.
  void Update(uint64_t offset, const char* data, size_t size);
  void Clear();

 private:
  struct Block {
    uint64_t number = UINT64_MAX;  // offset / kBlockSize; UINT64_MAX when empty
    size_t length = 0;             // the file's bytes the block holds
    uint64_t last_use = 0;
    std::string bytes;
  };
  // The block `number`, read from the file unless it is held.
  Status Fetch(const LockedFile& file, uint64_t number, Block** block);

  std::vector<Block> blocks_;
  uint64_t uses_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_BLOCK_CACHE_H_
