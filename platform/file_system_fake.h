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
// then ENOSPC; any other call fails with ENOSPC). FailFrom does the same and
// fails every later call of that kind too, as a disk that stays full or
// broken, until StopFailing. A failing call changes nothing else. kChange
// counts every call that changes a file or a name.
//
// Threads: one lock covers the files, the handles and the counts, so that
// the fake may be called from several threads as the disk may; the calls
// of two threads then count in the order they take the lock.
#ifndef QUILLABY_PLATFORM_FILE_SYSTEM_FAKE_H_
#define QUILLABY_PLATFORM_FILE_SYSTEM_FAKE_H_

#include <map>
#include <memory>
#include <mutex>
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
  int OpenStream(const std::string& path, std::unique_ptr<ReadStream>* out) override;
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
  void FailFrom(Kind kind, int n, Fault fault);
  void StopFailing();
  int Count(Kind kind) const;              // calls of that kind so far
  std::vector<std::string> calls() const;  // "write RECIPE.DBF", ...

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
  // Counts a call on `path` and answers whether it is one to fail (0: go
  // on; else the errno; *fault says which fault when it fails). The caller
  // holds mutex().
  int Call(Kind kind, const std::string& path, Fault* fault = nullptr);
  // Held by the handles around each of their calls.
  std::mutex& mutex() const { return mutex_; }

 private:
  void Arm(Kind kind, int n, Fault fault, bool persistent);
  int CountLocked(Kind kind) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Node>> files_;
  std::set<std::string> directories_ = {"."};
  std::map<std::string, std::shared_ptr<DirectoryHolders>> directory_locks_;
  std::map<Kind, int> counts_;
  std::vector<std::string> calls_;
  bool armed_ = false;
  bool persistent_ = false;  // every call from fail_at_ on fails
  Kind fail_kind_ = Kind::kChange;
  int fail_at_ = 0;  // the count of fail_kind_ that fails
  Fault fault_ = Fault::kNoSpace;
  int unique_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_FILE_SYSTEM_FAKE_H_
