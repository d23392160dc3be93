// Disk: the DOS free-space service.
#ifndef QUILLABY_PLATFORM_DISK_H_
#define QUILLABY_PLATFORM_DISK_H_

#include <cstdint>
#include <optional>

namespace quillaby {

class Disk {
 public:
  virtual ~Disk() = default;
  // Free bytes on the drive (0 the default drive, 1 A:, 2 B:, ...); nothing
  // when the drive is rejected. On Linux every drive is the file system that
  // holds the working directory, and the figure is the true 64-bit one.
  virtual std::optional<uint64_t> FreeBytes(int drive) = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_DISK_H_
