// The names of the program's temporary files. A file being written (a new
// table, an index, a printout, an export) is made beside the file it is
// to become, as ".quillaby-NAME.XXXXXX": NAME the last part of that file's
// path and six letters or digits. No user would type such a name, so the
// start-up clean-up can remove these, and only these, without asking.
#ifndef QUILLABY_PLATFORM_TEMPORARY_NAME_H_
#define QUILLABY_PLATFORM_TEMPORARY_NAME_H_

#include <string>
#include <string_view>

namespace quillaby {

inline constexpr size_t kTemporaryLetters = 6;

// "dir/RECIPE.DBF" -> "dir/.quillaby-RECIPE.DBF"; the letters go after it,
// with a point between.
std::string TemporaryPrefix(const std::string& path);

// Whether `name` (one directory entry) is a temporary file's name.
bool IsTemporaryName(std::string_view name);

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_TEMPORARY_NAME_H_
