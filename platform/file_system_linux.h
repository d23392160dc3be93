// LinuxFileSystem: the FileSystem on the real files, through the POSIX
// calls (pread and pwrite at offsets, flock for the locks, on files and on
// directories opened for reading, open with O_EXCL for temporary files).
// Interrupted calls are retried.
#ifndef QUILLABY_PLATFORM_FILE_SYSTEM_LINUX_H_
#define QUILLABY_PLATFORM_FILE_SYSTEM_LINUX_H_

#include "platform/file_system.h"

namespace quillaby {

class LinuxFileSystem : public FileSystem {
 public:
  int Open(const std::string& path, Access access, std::unique_ptr<FileHandle>* out) override;
  int OpenStream(const std::string& path, std::unique_ptr<ReadStream>* out) override;
  int CreateUnique(const std::string& target, std::unique_ptr<FileHandle>* out,
                   std::string* path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Link(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  int CreateDirectory(const std::string& path) override;
  int SyncDirectory(const std::string& directory) override;
  int Stat(const std::string& path, FileStatus* status) override;
  int CheckWritable(const std::string& directory) override;
  int List(const std::string& directory, std::vector<std::string>* names) override;
  int LockDirectory(const std::string& directory, LockMode mode, bool wait,
                    std::unique_ptr<DirectoryLock>* held) override;
  int CanonicalPath(const std::string& path, std::string* canonical) override;
  uint32_t UserId() const override;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_FILE_SYSTEM_LINUX_H_
