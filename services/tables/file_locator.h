// FileLocator: where the program's file names lead on disk.
//
// The program names its files in capitals (RECIPE.DBF, CONFIG.MEM); a file
// whose name differs only in letter case is the same file, since tables
// copied from DOS disks are often in lower case. An existing file is sought
// in the current directory first, then in each directory of the search path
// (SET PATH TO, ";" between directories). New files go to the current
// directory, under the name as the program writes it.
#ifndef QUILLABY_SERVICES_TABLES_FILE_LOCATOR_H_
#define QUILLABY_SERVICES_TABLES_FILE_LOCATOR_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace quillaby {

// "RECIPE" -> "RECIPE.DBF"; a name that already has an extension keeps it.
std::string WithDefaultExtension(std::string_view name, std::string_view extension);

class FileLocator {
 public:
  // `fs` holds the files and must outlive the locator.
  explicit FileLocator(FileSystem& fs) : fs_(fs) {}
  FileSystem& file_system() const { return fs_; }

  void SetPath(std::string_view path) { path_ = std::string(path); }
  const std::string& path() const { return path_; }

  // The path of an existing file of that name, or nothing.
  std::optional<std::string> Find(std::string_view name) const;
  bool Exists(std::string_view name) const { return Find(name).has_value(); }  // FILE()

  // Where a file of that name is written: an existing file in the current
  // directory whose name differs only in case, else the name as given.
  std::string ForWriting(std::string_view name) const;

  // The directories files are sought in: the current one ("."), then the path's.
  std::vector<std::string> Directories() const;

 private:
  FileSystem& fs_;
  std::string path_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_FILE_LOCATOR_H_
