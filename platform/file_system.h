// FileSystem: the files the program reads and writes, behind one interface
// so that tests can keep them in memory and make any call fail.
//
// Every call returns 0 or the errno value of its failure, and the callers
// name it in the program's terms (a DOS code and the file's name). Paths are
// as the program gives them, relative to the working directory or absolute.
//
// Threads: a file system and its handles may be called from several
// threads at once (the table commands read parts of one file together with
// ReadAt); every implementation is safe for that. Calls on one handle from
// two threads at once are reads, never a read beside a write.
#ifndef QUILLABY_PLATFORM_FILE_SYSTEM_H_
#define QUILLABY_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillaby {

// An open file; closed (and its lock let go) when destroyed.
class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Up to `size` bytes at `offset`; *got is less only at the end of the file.
  virtual int ReadAt(uint64_t offset, void* data, size_t size, size_t* got) = 0;
  // All of `size` bytes at `offset`; on failure *written says how many went.
  virtual int WriteAt(uint64_t offset, const void* data, size_t size, size_t* written) = 0;
  virtual int Size(uint64_t* size) = 0;
  virtual int Truncate(uint64_t size) = 0;
  // Sets the permission bits (0644 and the like).
  virtual int SetPermissions(uint32_t permissions) = 0;
  // Gives the file to that user and group (as root; EPERM otherwise, unless
  // they are the file's already).
  virtual int SetOwner(uint32_t owner, uint32_t group) = 0;
  virtual int Sync() = 0;
  // Takes an exclusive lock without waiting: EWOULDBLOCK when another
  // handle holds one, in this process or another.
  virtual int Lock() = 0;
  virtual int Close() = 0;
};

// A file read from start to end: a regular file, or a pipe or device.
class ReadStream {
 public:
  virtual ~ReadStream() = default;
  // Up to `size` of the next bytes; *got is 0 only at the end.
  virtual int Read(void* data, size_t size, size_t* got) = 0;
  // Back to the start (ESPIPE for a pipe).
  virtual int Rewind() = 0;
};

struct FileStatus {
  bool is_directory = false;
  uint64_t size = 0;
  uint32_t permissions = 0;  // the permission bits (0644 and the like)
  uint32_t owner = 0;        // user and group ids
  uint32_t group = 0;
  // A device, pipe or socket (/dev/null, a FIFO): written into, never
  // replaced by a file.
  bool is_special = false;
};

// An advisory lock on a directory, let go when destroyed.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
};

class FileSystem {
 public:
  // kWriteInto writes whatever is at the path, a device or pipe too
  // (/dev/null, a FIFO); the others open regular files only.
  enum class Access { kRead, kReadWrite, kWriteInto };
  enum class LockMode { kShared, kExclusive };

  virtual ~FileSystem() = default;
  // An existing regular file (a directory or other kind: EISDIR).
  virtual int Open(const std::string& path, Access access, std::unique_ptr<FileHandle>* out) = 0;
  // Any file but a directory (EISDIR), for reading from start to end; a
  // pipe's writer is waited for.
  virtual int OpenStream(const std::string& path, std::unique_ptr<ReadStream>* out) = 0;
  // A new, empty file beside `target`, under a temporary name that no file
  // has yet (temporary_name.h: ".quillaby-NAME.XXXXXX"), made by this call
  // alone (never through an existing name or link); *path is its name. Its
  // permission bits are those any new file of the user's gets (0666 less
  // the umask).
  virtual int CreateUnique(const std::string& target, std::unique_ptr<FileHandle>* out,
                           std::string* path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Gives the file `from` the second name `to`, which must not exist (a
  // file or link there: EEXIST), so nothing is ever replaced.
  virtual int Link(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // A new directory (its parent must exist; EEXIST when the name is taken).
  virtual int CreateDirectory(const std::string& path) = 0;
  // Makes the directory's entries (a rename into it) durable.
  virtual int SyncDirectory(const std::string& directory) = 0;
  virtual int Stat(const std::string& path, FileStatus* status) = 0;
  // 0 when this process may make and remove files in the directory.
  virtual int CheckWritable(const std::string& directory) = 0;
  // The names in a directory, "." and ".." left out.
  virtual int List(const std::string& directory, std::vector<std::string>* names) = 0;
  // Locks the directory itself (nothing is made in it) until *held is
  // destroyed, against other holders in this process or another: any number
  // of shared locks together, or one exclusive lock alone. With `wait` it
  // waits until the lock can be had; without, EWOULDBLOCK.
  virtual int LockDirectory(const std::string& directory, LockMode mode, bool wait,
                            std::unique_ptr<DirectoryLock>* held) = 0;
  // One name for an existing file however the path reaches it (links, "..",
  // relative or absolute), so that two paths can be told to be one file.
  virtual int CanonicalPath(const std::string& path, std::string* canonical) = 0;
  // The user this process acts as, whose files it makes.
  virtual uint32_t UserId() const = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_FILE_SYSTEM_H_
