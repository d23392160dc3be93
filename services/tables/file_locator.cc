#include "services/tables/file_locator.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <utility>
#include <vector>

namespace quillaby {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty() || dir == ".") return std::string(name);
  return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

// The entry of `dir` named `name` exactly, else one differing only in case.
std::optional<std::string> FindIn(const std::string& dir, std::string_view name) {
  std::string exact = Join(dir, name);
  if (IsFile(exact)) return exact;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!d) return std::nullopt;
  while (dirent* e = ::readdir(d.get())) {
    if (SameIgnoringCase(e->d_name, name)) {
      std::string path = Join(dir, e->d_name);
      if (IsFile(path)) return path;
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
  if (auto found = FindIn(dir, base)) return found;
  if (name.find('/') != std::string_view::npos) return std::nullopt;
  for (const std::string& d : PathDirectories(path_)) {
    if (auto found = FindIn(d, name)) return found;
  }
  return std::nullopt;
}

std::string FileLocator::ForWriting(std::string_view name) const {
  std::string dir;
  std::string_view base;
  Split(name, &dir, &base);
  if (!base.empty()) {
    if (auto found = FindIn(dir, base)) return *found;
  }
  return std::string(name);
}

std::vector<std::string> FileLocator::Directories() const {
  std::vector<std::string> dirs = {"."};
  for (std::string& d : PathDirectories(path_)) dirs.push_back(std::move(d));
  return dirs;
}

}  // namespace quillaby
