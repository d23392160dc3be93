#include "services/tables/file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "services/base/text.h"

namespace quillaby {

namespace {

// Opens and locks; -1 with errno set on failure (EWOULDBLOCK when held).
int OpenAndLock(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// mkostemp's pattern: a replacement is its target's name with six
// characters after a point.
constexpr char kReplacementSuffix[] = ".XXXXXX";
constexpr size_t kReplacementLetters = 6;

// Whether `name` is the name of a replacement for one of the program's files.
bool IsReplacementName(std::string_view name) {
  if (name.size() < kReplacementLetters + 1) return false;
  const size_t dot = name.size() - kReplacementLetters - 1;
  if (name[dot] != '.') return false;
  for (char c : name.substr(dot + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  const std::string target = UpperText(name.substr(0, dot));
  for (std::string_view extension : {".DBF", ".NTX", ".MEM", ".FRM"}) {
    if (target.size() > extension.size() && target.ends_with(extension)) return true;
  }
  return false;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

LockedFile::LockedFile(int fd, std::string path, std::string name, bool writable)
    : fd_(fd), path_(std::move(path)), name_(std::move(name)), writable_(writable) {}

LockedFile::~LockedFile() {
  if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  if (target_fd_ >= 0) ::close(target_fd_);
  if (fd_ >= 0) ::close(fd_);
}

Status LockedFile::Error(int err) const { return Status::Dos(DosCodeFromErrno(err), name_); }

Status LockedFile::Open(const std::string& path, std::string_view name,
                        std::unique_ptr<LockedFile>* out) {
  bool writable = true;
  int fd = OpenAndLock(path, O_RDWR);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    writable = false;
    fd = OpenAndLock(path, O_RDONLY);
  }
  if (fd < 0) return Status::Dos(DosCodeFromErrno(errno), name);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::Dos(kDosAccessDenied, name);
  }
  out->reset(new LockedFile(fd, path, std::string(name), writable));
  return Status();
}

Status LockedFile::CreateReplacement(const std::string& path, std::string_view name,
                                     bool held_by_caller, std::unique_ptr<LockedFile>* out) {
  int target = held_by_caller ? -1 : OpenAndLock(path, O_RDONLY);
  if (target < 0 && !held_by_caller && errno != ENOENT) {
    return Status::Dos(DosCodeFromErrno(errno), name);
  }
  std::string pattern = path + kReplacementSuffix;
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (fd >= 0) {
      ::close(fd);
      ::unlink(buffer.data());
    }
    if (target >= 0) ::close(target);
    return Status::Dos(DosCodeFromErrno(err), name);
  }
  ::fchmod(fd, 0644);
  auto file = std::unique_ptr<LockedFile>(new LockedFile(fd, path, std::string(name), true));
  file->temp_path_ = buffer.data();
  file->target_fd_ = target;
  *out = std::move(file);
  return Status();
}

Status LockedFile::Commit() {
  if (::fsync(fd_) != 0) return Error(errno);
  if (::rename(temp_path_.c_str(), path_.c_str()) != 0) return Error(errno);
  temp_path_.clear();
  if (target_fd_ >= 0) {
    ::close(target_fd_);
    target_fd_ = -1;
  }
  int dir = ::open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Error(errno);
  int rc = ::fsync(dir);
  int err = errno;
  ::close(dir);
  // Some file systems cannot flush a directory; the rename itself has happened.
  if (rc != 0 && err != EINVAL && err != EROFS) return Error(err);
  return Status();
}

Status LockedFile::ReadAt(uint64_t offset, void* data, size_t size, size_t* got) const {
  size_t done = 0;
  auto* bytes = static_cast<char*>(data);
  while (done < size) {
    ssize_t n = ::pread(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::Dos(kDosReadFault, name_);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  *got = done;
  return Status();
}

Status LockedFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!writable_) return Status::Dos(kDosAccessDenied, name_);
  size_t done = 0;
  const auto* bytes = static_cast<const char*>(data);
  while (done < size) {
    ssize_t n = ::pwrite(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      // A full disk and every other failed write are write faults.
      return Status::Dos(err == EROFS ? kDosWriteProtected : kDosWriteFault, name_);
    }
    done += static_cast<size_t>(n);
  }
  return Status();
}

Status LockedFile::Size(uint64_t* size) const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return Status::Dos(kDosReadFault, name_);
  *size = static_cast<uint64_t>(st.st_size);
  return Status();
}

Status LockedFile::Truncate(uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    return Status::Dos(kDosWriteFault, name_);
  }
  return Status();
}

Status LockedFile::Sync() {
  if (::fsync(fd_) != 0) return Status::Dos(kDosWriteFault, name_);
  return Status();
}

Status LockedFile::Close() {
  if (fd_ < 0) return Status();
  int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0 && errno != EINTR) return Status::Dos(kDosWriteFault, name_);
  return Status();
}

void RemoveLeftoverReplacements(const std::string& directory) {
  const std::string dir = directory.empty() ? "." : directory;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) return;
  while (dirent* e = ::readdir(d.get())) {
    if (!IsReplacementName(e->d_name)) continue;
    const std::string path = dir + "/" + e->d_name;
    // A copy of the program at work holds its replacement locked.
    int fd = OpenAndLock(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    ::close(fd);
  }
}

}  // namespace quillaby
