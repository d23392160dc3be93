// FakeDisk: the DOS free-space answer (sectors per cluster, available
// clusters, bytes per sector) with DOS's arithmetic: clusters x sectors x 512
// as an unsigned 32-bit product, whatever the reported sector size.
#ifndef QUILLABY_PLATFORM_DISK_FAKE_H_
#define QUILLABY_PLATFORM_DISK_FAKE_H_

#include "platform/disk.h"

namespace quillaby {

class FakeDisk : public Disk {
 public:
  std::optional<uint64_t> FreeBytes(int drive) override {
    last_drive_ = drive;
    if (sectors_per_cluster_ == 0xFFFF) return std::nullopt;
    uint32_t bytes = (static_cast<uint32_t>(sectors_per_cluster_) << 9) * available_clusters_;
    return bytes;
  }

  void Set(uint16_t sectors_per_cluster, uint16_t available_clusters, uint16_t bytes_per_sector) {
    sectors_per_cluster_ = sectors_per_cluster;
    available_clusters_ = available_clusters;
    bytes_per_sector_ = bytes_per_sector;
  }
  int last_drive() const { return last_drive_; }

 private:
  uint16_t sectors_per_cluster_ = 4;
  uint16_t available_clusters_ = 100;
  uint16_t bytes_per_sector_ = 512;  // reported by DOS, not used
  int last_drive_ = -1;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_DISK_FAKE_H_
