// FakeFileSystem: files kept in memory for tests, with every call counted
// and any one of them made to fail.
//
// A file is its bytes; a handle keeps the file it opened even when another
// is renamed over its name, as on a real disk. Locks are per handle. A
// directory exists when it is "." or was made with MakeDirectory. Nothing
// else runs to let go of a lock, so a directory lock that would have to wait
// fails at once with EDEADLK.
//
// Faults: FailCall(kind, n, fault) makes the nth call of that kind from now
// on fail: with ENOSPC, with EIO, or as a short write (half the bytes go,
// then ENOSPC; any other call fails with ENOSPC). A failing call changes
// nothing else. kChange counts every call that changes a file or a name.
#ifndef QUILLABY_PLATFORM_FILE_SYSTEM_FAKE_H_
#define QUILLABY_PLATFORM_FILE_SYSTEM_FAKE_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillaby {

class FakeFileSystem : public FileSystem {
 public:
  enum class Kind {
    kOpen,
    kRead,
    kWrite,
    kTruncate,
    kPermissions,
    kSync,
    kLock,
    kCreate,
    kRename,
    kLink,
    kRemove,
    kSyncDirectory,
    kChange,  // write, truncate, permissions, sync, create, rename, link, remove, directory sync
  };
  enum class Fault { kNoSpace, kIo, kShortWrite };

  int Open(const std::string& path, Access access, std::unique_ptr<FileHandle>* out) override;
  int CreateUnique(const std::string& target, std::unique_ptr<FileHandle>* out,
                   std::string* path) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Link(const std::string& from, const std::string& to) override;
  int Remove(const std::string& path) override;
  // As MakeDirectory, once the parent is there.
  int CreateDirectory(const std::string& path) override;
  int SyncDirectory(const std::string& directory) override;
  int Stat(const std::string& path, FileStatus* status) override;
  int CheckWritable(const std::string& directory) override;
  int List(const std::string& directory, std::vector<std::string>* names) override;
  int LockDirectory(const std::string& directory, LockMode mode, bool wait,
                    std::unique_ptr<DirectoryLock>* held) override;
  // Every file and directory belongs to user 0, the fake's user.
  uint32_t UserId() const override { return 0; }
  // The path without a leading "./"; ENOENT when no such file is kept.
  int CanonicalPath(const std::string& path, std::string* canonical) override;

  // The files by name, and setting one up.
  std::map<std::string, std::string> Files() const;
  void SetFile(const std::string& path, std::string bytes, uint32_t permissions = 0644);
  void MakeDirectory(const std::string& path);

  void FailCall(Kind kind, int n, Fault fault);
  int Count(Kind kind) const;                                       // calls of that kind so far
  const std::vector<std::string>& calls() const { return calls_; }  // "write RECIPE.DBF", ...

  // The holders of a directory's lock.
  struct DirectoryHolders {
    int shared = 0;
    bool exclusive = false;
  };

  struct Node {
    std::string bytes;
    uint32_t permissions = 0644;
    const void* lock_holder = nullptr;
  };
  // Counts a call on `path` and answers whether it is the one to fail
  // (0: go on; else the errno; *fault says which fault when it fails).
  int Call(Kind kind, const std::string& path, Fault* fault = nullptr);

 private:
  std::map<std::string, std::shared_ptr<Node>> files_;
  std::set<std::string> directories_ = {"."};
  std::map<std::string, std::shared_ptr<DirectoryHolders>> directory_locks_;
  std::map<Kind, int> counts_;
  std::vector<std::string> calls_;
  bool armed_ = false;
  Kind fail_kind_ = Kind::kChange;
  int fail_at_ = 0;  // the count of fail_kind_ that fails
  Fault fault_ = Fault::kNoSpace;
  int unique_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_FILE_SYSTEM_FAKE_H_
