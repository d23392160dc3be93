/*
 * Keeps a whole file system in maps under one mutex: names lead to shared nodes that hold the
 * bytes, and a set lists the directories. Open and CreateUnique hand out handles that share a
 * node, so renaming or removing a name leaves open handles working on the same bytes. Operations
 * that can be made to fail take the mutex and pass through Call, which logs and counts them and
 * decides whether they fail. Arm sets the one pending fault that Call looks for. Handles and
 * directory locks refer back to the file system, which must outlive them.
 */
#include "platform/file_system_fake.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/temporary_name.h"

namespace quillaby {

namespace {

// "./A" and "A" are one file.
std::string Normal(const std::string& path) {
  return path.rfind("./", 0) == 0 ? path.substr(2) : path;
}

// Gives "A/B" for "A/B/C" and "." for a bare name, the form in which directories_ holds its
// entries.
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

const char* KindName(FakeFileSystem::Kind kind) {
  using Kind = FakeFileSystem::Kind;
  switch (kind) {
    case Kind::kOpen:
      return "open";
    case Kind::kRead:
      return "read";
    case Kind::kWrite:
      return "write";
    case Kind::kTruncate:
      return "truncate";
    case Kind::kPermissions:
      return "chmod";
    case Kind::kSync:
      return "sync";
    case Kind::kLock:
      return "lock";
    case Kind::kCreate:
      return "create";
    case Kind::kRename:
      return "rename";
    case Kind::kLink:
      return "link";
    case Kind::kRemove:
      return "remove";
    case Kind::kSyncDirectory:
      return "syncdir";
    case Kind::kChange:
      return "change";
  }
  return "?";
}

// Decides which kinds also add to the kChange count; kChange itself is left out, being a running
// total and not a call of its own.
bool IsChange(FakeFileSystem::Kind kind) {
  using Kind = FakeFileSystem::Kind;
  return kind == Kind::kWrite || kind == Kind::kTruncate || kind == Kind::kPermissions ||
         kind == Kind::kSync || kind == Kind::kCreate || kind == Kind::kRename ||
         kind == Kind::kLink || kind == Kind::kRemove || kind == Kind::kSyncDirectory;
}

class FakeFile : public FileHandle {
 public:
  FakeFile(FakeFileSystem& fs, std::string path, std::shared_ptr<FakeFileSystem::Node> node,
           bool writable)
      : fs_(fs), path_(std::move(path)), node_(std::move(node)), writable_(writable) {}
  ~FakeFile() override { static_cast<void>(Close()); }

  int ReadAt(uint64_t offset, void* data, size_t size, size_t* got) override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    if (int err = fs_.Call(FakeFileSystem::Kind::kRead, path_)) return err;
    const std::string& b = node_->bytes;
    // At or past the end the count is 0, which also keeps the subtraction from wrapping. Reading 4
    // bytes at offset 8 of a 10-byte file gives 2.
    size_t n = offset >= b.size() ? 0 : std::min<size_t>(size, b.size() - offset);
    if (n > 0) std::memcpy(data, b.data() + offset, n);
    *got = n;
    return 0;
  }

  int WriteAt(uint64_t offset, const void* data, size_t size, size_t* written) override {
    *written = 0;
    // A read-only handle is refused before Call, so the attempt is neither logged nor counted.
    if (!writable_) return EBADF;
    std::lock_guard<std::mutex> lock(fs_.mutex());
    // Set by Call only when it returns an error, and read only then.
    FakeFileSystem::Fault fault;
    int err = fs_.Call(FakeFileSystem::Kind::kWrite, path_, &fault);
    size_t n = size;
    // A short write still stores the first half and reports ENOSPC: of 5 bytes, 2 go in. Any other
    // fault stores none.
    if (err != 0) n = fault == FakeFileSystem::Fault::kShortWrite ? size / 2 : 0;
    std::string& b = node_->bytes;
    if (n > 0) {
      // Writing beyond the end fills the gap with zero bytes: 2 bytes at offset 5 of a 3-byte file
      // make it 7 long, with bytes 3 and 4 zero.
      if (b.size() < offset + n) b.resize(offset + n, '\0');
      std::memcpy(b.data() + offset, data, n);
    }
    *written = n;
    return err;
  }

  int Size(uint64_t* size) override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    *size = node_->bytes.size();
    return 0;
  }
  int Truncate(uint64_t size) override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    if (int err = fs_.Call(FakeFileSystem::Kind::kTruncate, path_)) return err;
    node_->bytes.resize(size, '\0');
    return 0;
  }
  int SetPermissions(uint32_t permissions) override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    if (int err = fs_.Call(FakeFileSystem::Kind::kPermissions, path_)) return err;
    node_->permissions = permissions;
    return 0;
  }
  int SetOwner(uint32_t owner, uint32_t group) override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    if (int err = fs_.Call(FakeFileSystem::Kind::kPermissions, path_)) return err;
    // Every file belongs to user and group 0, so only that pair succeeds, and nothing needs
    // storing.
    return owner == 0 && group == 0 ? 0 : EPERM;
  }
  int Sync() override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    return fs_.Call(FakeFileSystem::Kind::kSync, path_);
  }
  int Lock() override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    if (int err = fs_.Call(FakeFileSystem::Kind::kLock, path_)) return err;
    // The holder is kept on the node, so a second handle to the same file is refused even under
    // another linked name, while the holder itself may lock again.
    if (node_->lock_holder != nullptr && node_->lock_holder != this) return EWOULDBLOCK;
    node_->lock_holder = this;
    return 0;
  }
  int Close() override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    // The destructor calls Close again after an explicit one, so a node already let go must be
    // tolerated. Only this handle's own lock is cleared, not one held by another.
    if (node_ && node_->lock_holder == this) node_->lock_holder = nullptr;
    node_.reset();
    return 0;
  }

 private:
  FakeFileSystem& fs_;
  std::string path_;
  std::shared_ptr<FakeFileSystem::Node> node_;
  bool writable_;
};

class FakeDirectoryLock : public DirectoryLock {
 public:
  FakeDirectoryLock(const FakeFileSystem& fs,
                    std::shared_ptr<FakeFileSystem::DirectoryHolders> holders, bool exclusive)
      : fs_(fs), holders_(std::move(holders)), exclusive_(exclusive) {}
  ~FakeDirectoryLock() override {
    std::lock_guard<std::mutex> lock(fs_.mutex());
    if (exclusive_) {
      holders_->exclusive = false;
    } else {
      --holders_->shared;
    }
  }

 private:
  const FakeFileSystem& fs_;
  // Shared with the map entry, so that letting go changes the counts the next LockDirectory call
  // looks at.
  std::shared_ptr<FakeFileSystem::DirectoryHolders> holders_;
  bool exclusive_;
};

}  // namespace

int FakeFileSystem::Call(Kind kind, const std::string& path, Fault* fault) {
  // Logged and counted before the fault check, so a failing call appears in both calls and Count.
  calls_.push_back(std::string(KindName(kind)) + " " + path);
  int n = ++counts_[kind];
  if (IsChange(kind)) {
    int changes = ++counts_[Kind::kChange];
    // With a fault set on kChange, the total of all changes is what must reach fail_at_: after 3
    // changes, FailCall(kChange, 2) sets 5, so the next change passes and the one after it fails,
    // whatever their kinds.
    if (fail_kind_ == Kind::kChange) n = changes;
  }
  const bool matches = fail_kind_ == kind || (fail_kind_ == Kind::kChange && IsChange(kind));
  if (!armed_ || !matches || n < fail_at_ || (!persistent_ && n != fail_at_)) return 0;
  if (!persistent_) armed_ = false;
  if (fault != nullptr) *fault = fault_;
  return fault_ == Fault::kIo ? EIO : ENOSPC;
}

int FakeFileSystem::Open(const std::string& path, Access access, std::unique_ptr<FileHandle>* out) {
  const std::string p = Normal(path);
  std::lock_guard<std::mutex> lock(mutex_);
  if (int err = Call(Kind::kOpen, p)) return err;
  if (directories_.count(p)) return EISDIR;
  auto it = files_.find(p);
  // With no parent directory the answer is ENOTDIR, so a missing file and a missing directory can
  // be told apart.
  if (it == files_.end()) return directories_.count(DirectoryOf(p)) ? ENOENT : ENOTDIR;
  *out = std::make_unique<FakeFile>(*this, p, it->second, access != Access::kRead);
  return 0;
}

namespace {

// A kept file read from its start, through a handle (so reads count and fail
// as the handle's do).
class FakeStream : public ReadStream {
 public:
  explicit FakeStream(std::unique_ptr<FileHandle> file) : file_(std::move(file)) {}
  int Read(void* data, size_t size, size_t* got) override {
    if (int err = file_->ReadAt(at_, data, size, got)) return err;
    at_ += *got;
    return 0;
  }
  int Rewind() override {
    at_ = 0;
    return 0;
  }

 private:
  std::unique_ptr<FileHandle> file_;
  uint64_t at_ = 0;
};

}  // namespace

int FakeFileSystem::OpenStream(const std::string& path, std::unique_ptr<ReadStream>* out) {
  std::unique_ptr<FileHandle> file;
  // Open takes the mutex, which is not recursive, so this method must not hold it.
  if (int err = Open(path, Access::kRead, &file)) return err;
  *out = std::make_unique<FakeStream>(std::move(file));
  return 0;
}

int FakeFileSystem::CreateUnique(const std::string& target, std::unique_ptr<FileHandle>* out,
                                 std::string* path) {
  const std::string p = Normal(target);
  std::lock_guard<std::mutex> lock(mutex_);
  if (int err = Call(Kind::kCreate, p)) return err;
  if (!directories_.count(DirectoryOf(p))) return ENOENT;
  std::string name;
  do {
    char suffix[16];
    // The counter gives suffixes that repeat from run to run, starting with .T00001; it wraps
    // after 99999, and the loop skips names still in use.
    std::snprintf(suffix, sizeof suffix, ".T%05d", ++unique_ % 100000);
    name = TemporaryPrefix(p) + suffix;
  } while (files_.count(name));
  auto node = std::make_shared<Node>();
  files_[name] = node;
  *out = std::make_unique<FakeFile>(*this, name, node, true);
  *path = name;
  return 0;
}

int FakeFileSystem::Rename(const std::string& from, const std::string& to) {
  const std::string f = Normal(from), t = Normal(to);
  std::lock_guard<std::mutex> lock(mutex_);
  if (int err = Call(Kind::kRename, f + " " + t)) return err;
  auto it = files_.find(f);
  if (it == files_.end()) return ENOENT;
  std::shared_ptr<Node> node = it->second;
  // Erasing before storing keeps a rename of a file onto itself from losing it. A file already
  // called t loses that name, while its open handles keep the old node.
  files_.erase(it);
  files_[t] = node;
  return 0;
}

int FakeFileSystem::Link(const std::string& from, const std::string& to) {
  const std::string f = Normal(from), t = Normal(to);
  std::lock_guard<std::mutex> lock(mutex_);
  if (int err = Call(Kind::kLink, f + " " + t)) return err;
  auto it = files_.find(f);
  if (it == files_.end()) return ENOENT;
  if (files_.count(t) || directories_.count(t)) return EEXIST;
  if (!directories_.count(DirectoryOf(t))) return ENOENT;
  // Both names now share one node, so a write or a lock through either is seen through the other.
  files_[t] = it->second;
  return 0;
}

int FakeFileSystem::Remove(const std::string& path) {
  const std::string p = Normal(path);
  std::lock_guard<std::mutex> lock(mutex_);
  if (int err = Call(Kind::kRemove, p)) return err;
  // Only the name goes; the bytes live on while a handle or another link shares the node.
  return files_.erase(p) ? 0 : ENOENT;
}

int FakeFileSystem::CreateDirectory(const std::string& path) {
  const std::string p = Normal(path);
  std::lock_guard<std::mutex> lock(mutex_);
  if (int err = Call(Kind::kCreate, p)) return err;
  if (directories_.count(p) || files_.count(p)) return EEXIST;
  if (!directories_.count(DirectoryOf(p))) return ENOENT;
  directories_.insert(p);
  return 0;
}

int FakeFileSystem::SyncDirectory(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Call(Kind::kSyncDirectory, Normal(directory));
}

int FakeFileSystem::Stat(const std::string& path, FileStatus* status) {
  const std::string p = Normal(path);
  std::lock_guard<std::mutex> lock(mutex_);
  if (directories_.count(p)) {
    *status = FileStatus{true, 0, 0755, 0, 0};
    return 0;
  }
  auto it = files_.find(p);
  if (it == files_.end()) return ENOENT;
  *status = FileStatus{false, it->second->bytes.size(), it->second->permissions, 0, 0};
  return 0;
}

int FakeFileSystem::CheckWritable(const std::string& directory) {
  std::lock_guard<std::mutex> lock(mutex_);
  return directories_.count(directory.empty() ? "." : Normal(directory)) ? 0 : ENOENT;
}

int FakeFileSystem::List(const std::string& directory, std::vector<std::string>* names) {
  const std::string d = directory.empty() ? "." : Normal(directory);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!directories_.count(d)) return ENOENT;
  names->clear();
  for (const auto& [path, node] : files_) {
    // Only direct entries match: for "SUB", "SUB/A" gives "A" after dropping 4 characters, and
    // "SUB/X/A" is left out.
    if (DirectoryOf(path) == d) names->push_back(path.substr(d == "." ? 0 : d.size() + 1));
  }
  for (const std::string& sub : directories_) {
    // DirectoryOf gives "." for "." itself, which would otherwise list the directory as its own
    // entry.
    if (sub != "." && DirectoryOf(sub) == d) {
      names->push_back(sub.substr(d == "." ? 0 : d.size() + 1));
    }
  }
  return 0;
}

int FakeFileSystem::LockDirectory(const std::string& directory, LockMode mode, bool wait,
                                  std::unique_ptr<DirectoryLock>* held) {
  const std::string d = directory.empty() ? "." : Normal(directory);
  std::lock_guard<std::mutex> lock(mutex_);
  if (int err = Call(Kind::kLock, d)) return err;
  if (!directories_.count(d)) return ENOENT;
  std::shared_ptr<DirectoryHolders>& holders = directory_locks_[d];
  if (!holders) holders = std::make_shared<DirectoryHolders>();
  const bool exclusive = mode == LockMode::kExclusive;
  if (holders->exclusive || (exclusive && holders->shared > 0)) {
    return wait ? EDEADLK : EWOULDBLOCK;
  }
  if (exclusive) {
    holders->exclusive = true;
  } else {
    ++holders->shared;
  }
  *held = std::make_unique<FakeDirectoryLock>(*this, holders, exclusive);
  return 0;
}

int FakeFileSystem::CanonicalPath(const std::string& path, std::string* canonical) {
  const std::string p = Normal(path);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!files_.count(p) && !directories_.count(p)) return ENOENT;
  *canonical = p;
  return 0;
}

std::map<std::string, std::string> FakeFileSystem::Files() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::map<std::string, std::string> out;
  for (const auto& [path, node] : files_) out[path] = node->bytes;
  return out;
}

void FakeFileSystem::SetFile(const std::string& path, std::string bytes, uint32_t permissions) {
  // A new node rather than new bytes in the old one: handles already open on this name keep what
  // they opened.
  auto node = std::make_shared<Node>();
  node->bytes = std::move(bytes);
  node->permissions = permissions;
  std::lock_guard<std::mutex> lock(mutex_);
  files_[Normal(path)] = node;
}

void FakeFileSystem::MakeDirectory(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The parent is not checked, unlike in CreateDirectory, and the call is not counted.
  directories_.insert(Normal(path));
}

void FakeFileSystem::FailCall(Kind kind, int n, Fault fault) { Arm(kind, n, fault, false); }

void FakeFileSystem::FailFrom(Kind kind, int n, Fault fault) { Arm(kind, n, fault, true); }

void FakeFileSystem::Arm(Kind kind, int n, Fault fault, bool persistent) {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = true;
  persistent_ = persistent;
  fail_kind_ = kind;
  // Counting starts from now: with 2 writes done, n = 1 sets 3, and the next write fails.
  // CountLocked is used because Count would take the mutex a second time. Arming again replaces
  // the earlier fault.
  fail_at_ = CountLocked(kind) + n;
  fault_ = fault;
}

void FakeFileSystem::StopFailing() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = false;
}

std::vector<std::string> FakeFileSystem::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

int FakeFileSystem::Count(Kind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return CountLocked(kind);
}

// The caller holds the mutex. A kind that was never called has no entry and counts as 0.
int FakeFileSystem::CountLocked(Kind kind) const {
  auto it = counts_.find(kind);
  return it == counts_.end() ? 0 : it->second;
}

}  // namespace quillaby
