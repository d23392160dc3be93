/*
 * Turns a file name as the program writes it into a path on disk, ignoring letter case in the last
 * part of the name only. A lookup splits the name into directory and base, tries the exact
 * spelling first, and only then lists the directory to compare entries in upper case. Find goes on
 * to the search path when the name has no slash, while ForWriting stops at the name's own
 * directory. The locator keeps no results between calls.
 */
#include "services/tables/file_locator.h"

#include <utility>
#include <vector>

#include "services/base/text.h"

namespace quillaby {

namespace {

bool IsFile(FileSystem& fs, const std::string& path) {
  FileStatus status;
  return fs.Stat(path, &status) == 0 && !status.is_directory;
}

std::string Join(const std::string& dir, std::string_view name) {
  // The "." is dropped so that a file in the current directory comes back as "recipe.dbf", not
  // "./recipe.dbf".
  if (dir.empty() || dir == ".") return std::string(name);
  return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

// The entry of `dir` named `name` exactly, else one differing only in case.
std::optional<std::string> FindIn(FileSystem& fs, const std::string& dir, std::string_view name) {
  std::string exact = Join(dir, name);
  if (IsFile(fs, exact)) return exact;
  std::vector<std::string> entries;
  if (fs.List(dir.empty() ? "." : dir, &entries) != 0) return std::nullopt;
  for (const std::string& entry : entries) {
    // When several entries match, the first in List's order that is a file wins; a directory of
    // that name is passed over.
    if (UpperText(entry) == UpperText(name)) {
      std::string path = Join(dir, entry);
      if (IsFile(fs, path)) return path;
    }
  }
  return std::nullopt;
}

// A name with a directory part: the directory as given, the last part ignoring case.
void Split(std::string_view name, std::string* dir, std::string_view* base) {
  size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) {
    *dir = ".";
    *base = name;
  } else {
    *dir = slash == 0 ? "/" : std::string(name.substr(0, slash));
    *base = name.substr(slash + 1);
  }
}

std::vector<std::string> PathDirectories(const std::string& path) {
  std::vector<std::string> dirs;
  size_t start = 0;
  // The test is <= because start may equal the size after a final ";": "a;" gives "a", then an
  // empty piece at 2, which is skipped like a blank one, and start = 3 ends the loop.
  while (start <= path.size()) {
    size_t end = path.find(';', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    size_t first = dir.find_first_not_of(' ');
    size_t last = dir.find_last_not_of(' ');
    if (first != std::string::npos) dirs.push_back(dir.substr(first, last - first + 1));
    start = end + 1;
  }
  return dirs;
}

}  // namespace

std::string WithDefaultExtension(std::string_view name, std::string_view extension) {
  size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  // A dot counts only after the last slash: in "my.dir/REC-NO" the dot is at 2 and the slash at 6,
  // so the extension is still added.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    return std::string(name);
  }
  return std::string(name) + std::string(extension);
}

std::optional<std::string> FileLocator::Find(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  std::string dir;
  std::string_view base;
  Split(name, &dir, &base);
  if (base.empty()) return std::nullopt;
  if (auto found = FindIn(fs_, dir, base)) return found;
  // A name with a directory part is sought there and nowhere else.
  if (name.find('/') != std::string_view::npos) return std::nullopt;
  for (const std::string& d : PathDirectories(path_)) {
    if (auto found = FindIn(fs_, d, name)) return found;
  }
  return std::nullopt;
}

std::string FileLocator::ForWriting(std::string_view name) const {
  std::string dir;
  std::string_view base;
  Split(name, &dir, &base);
  // A name ending in "/" has no base to look up and is returned as given.
  if (!base.empty()) {
    if (auto found = FindIn(fs_, dir, base)) return *found;
  }
  return std::string(name);
}

std::vector<std::string> FileLocator::Directories() const {
  std::vector<std::string> dirs = {"."};
  for (std::string& d : PathDirectories(path_)) dirs.push_back(std::move(d));
  return dirs;
}

}  // namespace quillaby
