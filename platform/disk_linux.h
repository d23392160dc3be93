// LinuxDisk: free space of the file system that holds a directory (the
// working directory by default): available blocks times fragment size, in
// 64 bits, so today's disks report their true figure. Every drive number
// names that file system; a negative one, or a failing statvfs, gives nothing.
#ifndef QUILLABY_PLATFORM_DISK_LINUX_H_
#define QUILLABY_PLATFORM_DISK_LINUX_H_

#include <string>

#include "platform/disk.h"

namespace quillaby {

class LinuxDisk : public Disk {
 public:
  explicit LinuxDisk(std::string directory = ".") : directory_(std::move(directory)) {}
  std::optional<uint64_t> FreeBytes(int drive) override;

 private:
  std::string directory_;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_DISK_LINUX_H_
