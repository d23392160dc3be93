#include "app/model/box_files.h"

#include <vector>

#include "platform/file_writer.h"
#include "services/base/path_text.h"
#include "services/base/text.h"

namespace quillaby {
namespace {

constexpr const char* kBoxFiles[] = {"RECIPE.DBF", "REC-NO.NTX",  "REC-SORT.NTX",
                                     "CONFIG.MEM", "TEMPDIR.DBF", "RECIPE.FRM"};

// The box file named `name` (any letter case), or empty.
std::string BoxFileNamed(const std::string& name) {
  const std::string upper = UpperText(name);
  for (const char* file : kBoxFiles) {
    if (upper == file) return file;
  }
  return "";
}

}  // namespace

std::string BoxFileAt(FileSystem& fs, const std::string& path) {
  std::string box;
  if (fs.CanonicalPath(".", &box) != 0) return "";
  // Where a write to `path` lands: the file there (a link followed), else
  // the name in its directory.
  std::string landing;
  if (fs.CanonicalPath(path, &landing) != 0) {
    std::string directory;
    if (fs.CanonicalPath(DirectoryOfPath(path), &directory) != 0) return "";
    landing = directory == "." ? BaseName(path)
                               : (directory == "/" ? "" : directory) + "/" + BaseName(path);
  }
  if (DirectoryOfPath(landing) == box) {
    if (std::string file = BoxFileNamed(BaseName(landing)); !file.empty()) return file;
  }
  // The box's own files may be links to files elsewhere.
  std::vector<std::string> names;
  if (fs.List(".", &names) != 0) return "";
  for (const std::string& name : names) {
    std::string file = BoxFileNamed(name), where;
    if (!file.empty() && fs.CanonicalPath(name, &where) == 0 && where == landing) return file;
  }
  return "";
}

}  // namespace quillaby
