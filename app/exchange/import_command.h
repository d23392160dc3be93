// `quillaby import [--dry-run] [--encoding NAME] FILE...`: appends the recipes of MealMaster,
// JSON-LD and CSV files to RECIPE.DBF of the current directory.
//
// The recipe box is held under an exclusive lock from start to end (not by
// --dry-run, which writes nothing): each running copy of the program holds
// it shared, and the import then refuses.
// All or nothing: the table is held under its lock from start to end, and
// the new table is built beside it as a locked copy with the imported
// records appended (a block at a time, whatever the input's size), flushed
// to disk and renamed over it, with its permissions, only when every file
// has been read and every record written; on any failure the copy is
// removed and RECIPE.DBF and the index files are as they were. A table the
// user made read-only is refused. Afterwards REC-NO.NTX and REC-SORT.NTX are
// rebuilt. Each recipe that had to be cut is reported on standard output
// with what was lost; --dry-run reports the same and writes nothing.
#ifndef QUILLABY_APP_EXCHANGE_IMPORT_COMMAND_H_
#define QUILLABY_APP_EXCHANGE_IMPORT_COMMAND_H_

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillaby {

// The exit status when the recipes went into the table but what follows
// failed (the index files were not rebuilt, or the table's directory could
// not be flushed): the table has changed, and the program rebuilds the
// index files at its next start.
inline constexpr int kImportedButNotIndexed = 3;

struct ImportOptions {
  std::vector<std::string> files;
  bool dry_run = false;
  std::string encoding;          // the files' encoding; empty: found for each file
  bool keep_duplicates = false;  // import recipes the box already holds
};

// 0 done, 1 failure with the table as it was (one line on standard error
// naming the file and line), kImportedButNotIndexed.
int RunImportCommand(FileSystem& fs, const ImportOptions& options);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_IMPORT_COMMAND_H_
