// MEM files: memory variables saved by SAVE TO and read by RESTORE FROM.
// The layout is described in FORMATS.md beside this file. Writing goes to a
// new file that is flushed and renamed over the old one, so a cut-short save
// never leaves a half-written store.
#ifndef QUILLABY_SERVICES_TABLES_MEM_FILE_H_
#define QUILLABY_SERVICES_TABLES_MEM_FILE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "services/base/status.h"
#include "services/tables/value.h"

namespace quillaby {

using StoredVariables = std::vector<std::pair<std::string, Value>>;

std::string EncodeMem(const StoredVariables& variables);
// A damaged or truncated file is "  DOS error 13 " with `file_name`.
Status DecodeMem(std::string_view bytes, std::string_view file_name, StoredVariables* variables);

Status WriteMemFile(FileSystem& fs, const std::string& path, const StoredVariables& variables);
Status ReadMemFile(FileSystem& fs, const std::string& path, StoredVariables* variables);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_MEM_FILE_H_
