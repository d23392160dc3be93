/*
 * Asks the kernel for both paths, using fixed buffers, and reports failure as an empty string.
 */
#include <limits.h>
#include <unistd.h>

#include "platform/process_paths.h"

namespace quillaby {

std::string CurrentDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) != nullptr ? std::string(path) : std::string();
}

std::string ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink truncates silently and adds no terminator, so a completely filled buffer counts as
  // failure.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path || path[0] != '/') return "";
  return std::string(path, static_cast<size_t>(length));
}

}  // namespace quillaby
