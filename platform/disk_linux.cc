/*
 * Multiplies the blocks open to unprivileged users by the fragment size, widening both to 64 bits
 * first.
 */
#include "platform/disk_linux.h"

#include <sys/statvfs.h>

namespace quillaby {

std::optional<uint64_t> LinuxDisk::FreeBytes(int drive) {
  if (drive < 0) return std::nullopt;
  struct statvfs fs;
  if (statvfs(directory_.c_str(), &fs) != 0) return std::nullopt;
  return static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
}

}  // namespace quillaby
