#include "services/printer/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillaby {
namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Status Failure(int err, const std::string& path) {
  return Status::Dos(DosCodeFromErrno(err), BaseName(path));
}

// A flushed temporary file beside `path` holding `bytes`; its name in `temp`.
Status WriteTemporary(const std::string& path, std::string_view bytes, std::string* temp) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = dir + "." + BaseName(path) + ".XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return Failure(errno, path);
  // mkostemp makes the file private; a printout gets the mode any new file of
  // the user's gets, so it can be shared as a file written by cp would be.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) {
    const int err = errno;
    close(fd);
    unlink(name.c_str());
    return Failure(err, path);
  }
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      close(fd);
      unlink(name.c_str());
      return Failure(err, path);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    const int err = errno;
    unlink(name.c_str());
    return Failure(err, path);
  }
  *temp = std::move(name);
  return Status();
}

std::string NumberedName(const std::string& path, int number) {
  if (number == 1) return path;
  const size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1)) {
    dot = path.size();
  }
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

}  // namespace

Status WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::string temp;
  if (Status s = WriteTemporary(path, bytes, &temp); !s.ok()) return s;
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    return Failure(err, path);
  }
  return Status();
}

Status WriteNumberedFile(const std::string& path, std::string_view bytes, std::string* written) {
  std::string temp;
  if (Status s = WriteTemporary(path, bytes, &temp); !s.ok()) return s;
  for (int number = 1;; ++number) {
    const std::string name = NumberedName(path, number);
    // A link fails on a name that exists, so no printout replaces another,
    // even one another program writes at the same moment.
    if (link(temp.c_str(), name.c_str()) == 0) {
      unlink(temp.c_str());
      *written = name;
      return Status();
    }
    if (errno != EEXIST) {
      const int err = errno;
      unlink(temp.c_str());
      return Failure(err, path);
    }
  }
}

}  // namespace quillaby
