/*
 * Builds the start of a temporary name beside a given path, and recognises a finished name by its
 * marker and its tail.
 */
#include "platform/temporary_name.h"

#include <cctype>

namespace quillaby {
namespace {

constexpr std::string_view kMarker = ".quillaby-";

}  // namespace

std::string TemporaryPrefix(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  // "dir/a.txt" gives "dir/.quillaby-a.txt"; a path without a slash just gets the marker in front.
  return path.substr(0, base) + std::string(kMarker) + path.substr(base);
}

bool IsTemporaryName(std::string_view name) {
  if (!name.starts_with(kMarker) || name.find('/') != std::string_view::npos) return false;
  // After the marker there must be room for one base character, the dot and the tail.
  if (name.size() < kMarker.size() + 1 + 1 + kTemporaryLetters) return false;
  // Counted from the end, because the base name may contain dots itself.
  const size_t dot = name.size() - kTemporaryLetters - 1;
  if (name[dot] != '.') return false;
  for (char c : name.substr(dot + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace quillaby
