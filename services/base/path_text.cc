/*
 * Works on paths purely as strings. NormalPath cuts the path at its slashes into a stack of parts
 * and joins what is left, while DirectoryOfPath and BaseName only search the text for slashes and
 * do not normalise first.
 */
#include "services/base/path_text.h"

#include <vector>

namespace quillaby {

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || name.starts_with('/')) return name;
  return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

std::string NormalPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(at, slash - at);
    if (part == "..") {
      // Only a named part can be cancelled. In "a/../../b" the first ".." removes "a", the second
      // finds nothing and is kept, giving "../b".
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!path.starts_with('/')) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string normal = path.starts_with('/') ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) normal += (i ? "/" : "") + parts[i];
  return normal.empty() ? "." : normal;
}

std::string DirectoryOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  // Example: in "./a//b/" the last byte that is no slash is at 5 and the slash before it at 4, so
  // the result is the one byte "b".
  size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? "" : "/";
  const size_t slash = path.rfind('/', end);
  return path.substr(slash == std::string::npos ? 0 : slash + 1,
                     end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}

}  // namespace quillaby
