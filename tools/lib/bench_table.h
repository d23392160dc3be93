// A realistic recipe table for the benchmark: the eleven codes, a few dozen
// main categories in mixed case, filled ingredient and instruction lines, and
// recipe numbers shuffled with a few duplicates, cycling through 1 to 9999.
#ifndef QUILLABY_TOOLS_LIB_BENCH_TABLE_H_
#define QUILLABY_TOOLS_LIB_BENCH_TABLE_H_

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "services/base/status.h"

namespace quillaby {

// Writes a table of `records` recipes at `path` (replacing any file there).
Status GenerateRecipes(FileSystem& fs, const std::string& path, uint32_t records);

}  // namespace quillaby

#endif  // QUILLABY_TOOLS_LIB_BENCH_TABLE_H_
