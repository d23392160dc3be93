// The recipe box's own files: the table, its two index files, the
// configuration and the templates. A command that writes a file (export,
// render, ...) refuses to write over one of them, however its name reaches
// it, before it opens anything.
#ifndef QUILLABY_APP_MODEL_BOX_FILES_H_
#define QUILLABY_APP_MODEL_BOX_FILES_H_

#include <string>

#include "platform/file_system.h"

namespace quillaby {

// The box's file (in the working directory, "RECIPE.DBF" and the like) that
// `path` names, through any link, "..", or letter case in the box; empty
// when it names none of them.
std::string BoxFileAt(FileSystem& fs, const std::string& path);

}  // namespace quillaby

#endif  // QUILLABY_APP_MODEL_BOX_FILES_H_
