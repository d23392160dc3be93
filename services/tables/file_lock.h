// LockedFile: a table or index file held under an exclusive advisory lock
// (flock) from opening to closing, so that two copies of the program started
// on one data directory cannot write the same file. A file that another
// process holds cannot be opened: DOS code 32.
//
// New contents are written to a replacement: a temp file in the target's
// directory, locked before anything is written, flushed to disk and renamed
// over the target (the directory is flushed too). At no instant is the path
// unguarded, and a kill at any instant leaves the old file or the new one.
//
// Every failure is a Status with the DOS code of the Linux error and the name
// the program gave the file.
#ifndef QUILLABY_SERVICES_TABLES_FILE_LOCK_H_
#define QUILLABY_SERVICES_TABLES_FILE_LOCK_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "services/base/status.h"

namespace quillaby {

class LockedFile {
 public:
  ~LockedFile();  // closes without reporting; call Close() to learn of failures
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  // Opens an existing file for reading and writing (for reading only when
  // the file or its file system refuses writes) and locks it.
  static Status Open(FileSystem& fs, const std::string& path, std::string_view name,
                     std::unique_ptr<LockedFile>* out);
  // Opens an existing file for reading only and takes no lock: for readers
  // that must not be kept out by a writer that holds it.
  static Status OpenForReading(FileSystem& fs, const std::string& path, std::string_view name,
                               std::unique_ptr<LockedFile>* out);
  // Creates an empty, locked replacement for `path`, with the owner (as
  // far as this process may give it) and the permission bits of the file
  // there when there is one; a link there is kept, and the file it leads
  // to replaced (path() is then that file's). Unless the caller holds
  // `path` already, an existing file there is locked as well (held elsewhere:
  // DOS 32) until Commit() or destruction.
  static Status CreateReplacement(FileSystem& fs, const std::string& path, std::string_view name,
                                  bool held_by_caller, std::unique_ptr<LockedFile>* out);

  // Replacement only: flushes the data, renames it over the target path,
  // flushes the directory. Once renamed (committed(), even when the
  // directory flush then fails), this object is the file at that path.
  Status Commit();
  bool committed() const { return temp_path_.empty(); }

  // Reads up to `size` bytes at `offset`; *got is less only at end of file.
  Status ReadAt(uint64_t offset, void* data, size_t size, size_t* got) const;
  Status WriteAt(uint64_t offset, const void* data, size_t size);
  Status Size(uint64_t* size) const;
  Status Truncate(uint64_t size);
  Status Sync();
  Status Close();  // releases the lock; a failed close is reported

  bool writable() const { return writable_; }
  FileSystem& file_system() const { return fs_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

 private:
  LockedFile(FileSystem& fs, std::unique_ptr<FileHandle> file, std::string path, std::string name,
             bool writable);
  Status Error(int err) const;

  FileSystem& fs_;
  std::unique_ptr<FileHandle> file_;  // none once closed
  std::string path_;                  // the target path
  std::string name_;
  bool writable_;
  std::string temp_path_;               // set while this is an uncommitted replacement
  std::unique_ptr<FileHandle> target_;  // the replaced file, held until the rename
};

// The one way a whole file is replaced: `bytes` go to a locked replacement
// that is flushed and renamed over `path` (held elsewhere: DOS 32).
Status ReplaceFile(FileSystem& fs, const std::string& path, std::string_view name,
                   std::string_view bytes);
// Up to `most` bytes from the start of the file at `path`, without a lock.
Status ReadFileStart(FileSystem& fs, const std::string& path, std::string_view name, size_t most,
                     std::string* bytes);

// Removes from `directory` the temporary files a copy of the program stopped
// part-way left behind (platform/temporary_name.h: .quillaby-RECIPE.DBF.a1B2c3)
// that no other copy holds locked. Anything else is left alone, the user's
// RECIPE.DBF.backup too; failures are ignored.
void RemoveLeftoverReplacements(FileSystem& fs, const std::string& directory);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_FILE_LOCK_H_
