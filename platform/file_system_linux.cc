/*
 * Carries out file operations with system calls and reports a failure as an errno, handing over a
 * new object only on success. Opening a path gives a handle, a stream or a directory lock, each
 * the owner of its descriptor, which it closes when destroyed. The file system object keeps no
 * state of its own. Paths are opened with O_CLOEXEC, so a program started by this one does not
 * inherit the descriptors.
 */
#include "platform/file_system_linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/temporary_name.h"

namespace quillaby {

namespace {

class LinuxFile : public FileHandle {
 public:
  explicit LinuxFile(int fd) : fd_(fd) {}
  ~LinuxFile() override { static_cast<void>(Close()); }
  LinuxFile(const LinuxFile&) = delete;
  LinuxFile& operator=(const LinuxFile&) = delete;

  // Goes on after short reads until size bytes are in or the file ends: 16 bytes asked at offset
  // 10 of a 20-byte file set got to 10 and return 0. After an error got is not set.
  int ReadAt(uint64_t offset, void* data, size_t size, size_t* got) override {
    size_t done = 0;
    auto* bytes = static_cast<char*>(data);
    while (done < size) {
      ssize_t n = ::pread(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    *got = done;
    return 0;
  }

  // written is set on failure too, so the caller knows how far the file was changed; FileWriter
  // moves its offset by it.
  int WriteAt(uint64_t offset, const void* data, size_t size, size_t* written) override {
    size_t done = 0;
    const auto* bytes = static_cast<const char*>(data);
    int err = 0;
    while (done < size && err == 0) {
      ssize_t n = ::pwrite(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
      // A pipe or terminal has no offsets: its bytes go in the order written.
      if (n < 0 && errno == ESPIPE) n = ::write(fd_, bytes + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) err = errno;
      if (n > 0) done += static_cast<size_t>(n);
    }
    *written = done;
    return err;
  }

  int Size(uint64_t* size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return errno;
    *size = static_cast<uint64_t>(st.st_size);
    return 0;
  }

  int Truncate(uint64_t size) override {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
  }
  int SetPermissions(uint32_t permissions) override {
    return ::fchmod(fd_, static_cast<mode_t>(permissions)) == 0 ? 0 : errno;
  }
  int SetOwner(uint32_t owner, uint32_t group) override {
    return ::fchown(fd_, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0 ? 0 : errno;
  }
  int Sync() override { return ::fsync(fd_) == 0 ? 0 : errno; }
  // With LOCK_NB, a lock held through another open of the file gives EWOULDBLOCK at once instead
  // of a wait.
  int Lock() override { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; }

  int Close() override {
    if (fd_ < 0) return 0;
    int rc = ::close(fd_);
    // Marks the handle closed, so that the destructor does not close a number the system may have
    // given to another file.
    fd_ = -1;
    // Linux has let go of the descriptor even when close is interrupted, so EINTR counts as closed
    // and is not tried again.
    return rc == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

class LinuxStream : public ReadStream {
 public:
  explicit LinuxStream(int fd) : fd_(fd) {}
  ~LinuxStream() override { ::close(fd_); }
  LinuxStream(const LinuxStream&) = delete;
  LinuxStream& operator=(const LinuxStream&) = delete;

  // One read only, unlike ReadAt: got may be less than size before the end, as from a pipe.
  int Read(void* data, size_t size, size_t* got) override {
    ssize_t n;
    while ((n = ::read(fd_, data, size)) < 0 && errno == EINTR) {
    }
    if (n < 0) return errno;
    *got = static_cast<size_t>(n);
    return 0;
  }
  int Rewind() override { return ::lseek(fd_, 0, SEEK_SET) == 0 ? 0 : errno; }

 private:
  int fd_;
};

// Holds a directory's flock, which belongs to the open descriptor: closing it in the destructor is
// the unlock.
class LinuxDirectoryLock : public DirectoryLock {
 public:
  explicit LinuxDirectoryLock(int fd) : fd_(fd) {}
  ~LinuxDirectoryLock() override { ::close(fd_); }
  LinuxDirectoryLock(const LinuxDirectoryLock&) = delete;
  LinuxDirectoryLock& operator=(const LinuxDirectoryLock&) = delete;

 private:
  int fd_;
};

}  // namespace

int LinuxFileSystem::Open(const std::string& path, Access access,
                          std::unique_ptr<FileHandle>* out) {
  // No flag here creates or empties a file: a missing path is ENOENT, which AppendWhole relies on
  // to make it.
  const int flags = access == Access::kRead        ? O_RDONLY
                    : access == Access::kReadWrite ? O_RDWR
                                                   : O_WRONLY;
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  // kWriteInto alone lets a device or pipe through; the other kinds of access take regular files
  // only and answer EISDIR for the rest.
  if (::fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && access != Access::kWriteInto)) {
    ::close(fd);
    return EISDIR;
  }
  *out = std::make_unique<LinuxFile>(fd);
  return 0;
}

int LinuxFileSystem::OpenStream(const std::string& path, std::unique_ptr<ReadStream>* out) {
  int fd;
  while ((fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (fd < 0) return errno;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  *out = std::make_unique<LinuxStream>(fd);
  return 0;
}

int LinuxFileSystem::CreateUnique(const std::string& target, std::unique_ptr<FileHandle>* out,
                                  std::string* path) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string prefix = TemporaryPrefix(target) + ".";
  // A taken name or an interrupted open uses up one try and draws a new name; after 100 the answer
  // is EEXIST.
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kTemporaryLetters];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return EIO;
    std::string name = prefix;
    // The array's closing zero is left out, which makes 62 letters: byte 65 gives 65 % 62 = 3, a
    // D.
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    // O_EXCL with O_NOFOLLOW: a name planted beforehand, file or link, fails.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EINTR) continue;
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno;
    *out = std::make_unique<LinuxFile>(fd);
    *path = name;
    return 0;
  }
  return EEXIST;
}

int LinuxFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int LinuxFileSystem::Link(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int LinuxFileSystem::Remove(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int LinuxFileSystem::CreateDirectory(const std::string& path) {
  return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int LinuxFileSystem::SyncDirectory(const std::string& directory) {
  int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno;
  // errno is kept before close can overwrite it.
  int err = ::fsync(dir) == 0 ? 0 : errno;
  ::close(dir);
  return err;
}

int LinuxFileSystem::Stat(const std::string& path, FileStatus* status) {
  struct stat st;
  // stat follows links: one to a directory counts as a directory, and one that leads nowhere gives
  // ENOENT.
  if (::stat(path.c_str(), &st) != 0) return errno;
  status->is_directory = S_ISDIR(st.st_mode);
  status->is_special = !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
  status->size = static_cast<uint64_t>(st.st_size);
  // Drops the file type and keeps the mode bits: 0100640 becomes 0640.
  status->permissions = static_cast<uint32_t>(st.st_mode & 07777);
  status->owner = static_cast<uint32_t>(st.st_uid);
  status->group = static_cast<uint32_t>(st.st_gid);
  return 0;
}

int LinuxFileSystem::CheckWritable(const std::string& directory) {
  return ::access(directory.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

int LinuxFileSystem::List(const std::string& directory, std::vector<std::string>* names) {
  DIR* d = ::opendir(directory.empty() ? "." : directory.c_str());
  if (d == nullptr) return errno;
  // Emptied only once the directory is open, so a failed open leaves the caller's list alone.
  names->clear();
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      names->push_back(e->d_name);
    }
  }
  ::closedir(d);
  return 0;
}

int LinuxFileSystem::LockDirectory(const std::string& directory, LockMode mode, bool wait,
                                   std::unique_ptr<DirectoryLock>* held) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // Without wait a conflicting lock gives EWOULDBLOCK at once; with it, flock sleeps until the
  // others let go.
  const int operation = (mode == LockMode::kShared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
  int rc;
  while ((rc = ::flock(fd, operation)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    int err = errno;
    ::close(fd);
    return err;
  }
  *held = std::make_unique<LinuxDirectoryLock>(fd);
  return 0;
}

int LinuxFileSystem::CanonicalPath(const std::string& path, std::string* canonical) {
  // realpath allocates the result when given no buffer, so it is freed below. The path must exist.
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return errno;
  *canonical = resolved;
  std::free(resolved);
  return 0;
}

uint32_t LinuxFileSystem::UserId() const { return static_cast<uint32_t>(::geteuid()); }

}  // namespace quillaby
