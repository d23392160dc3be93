/*
 * Opens table files, mostly under a lock, and replaces whole files by way of a temp file and a
 * rename. CreateReplacement makes and locks the temp file, the caller fills it with WriteAt, and
 * Commit flushes it, renames it over the target and flushes the directory. Until that rename,
 * destroying the object removes the temp file and leaves the target as it was. A non-empty
 * temp_path_ marks this uncommitted state. ReplaceFile runs the whole sequence for a string of
 * bytes.
 */
#include "services/tables/file_lock.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/temporary_name.h"

namespace quillaby {

namespace {

// Opens and locks: 0 or the errno (EWOULDBLOCK when held).
int OpenAndLock(FileSystem& fs, const std::string& path, FileSystem::Access access,
                std::unique_ptr<FileHandle>* out) {
  std::unique_ptr<FileHandle> file;
  if (int err = fs.Open(path, access, &file)) return err;
  // When the lock is refused, the handle is dropped here and *out is left alone, so the caller
  // never gets a file it does not hold.
  if (int err = file->Lock()) return err;
  *out = std::move(file);
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/x" the slash is at 0, and the substring below would be empty instead of the root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A full disk and every other failed write are write faults.
int WriteFaultCode(int err) { return err == EROFS ? kDosWriteProtected : kDosWriteFault; }

}  // namespace

LockedFile::LockedFile(FileSystem& fs, std::unique_ptr<FileHandle> file, std::string path,
                       std::string name, bool writable)
    : fs_(fs),
      file_(std::move(file)),
      path_(std::move(path)),
      name_(std::move(name)),
      writable_(writable) {}

LockedFile::~LockedFile() {
  // The handle goes before the temp file is removed. After a commit temp_path_ is empty, so the
  // file stays.
  file_.reset();
  if (!temp_path_.empty()) static_cast<void>(fs_.Remove(temp_path_));
}

Status LockedFile::Error(int err) const { return Status::Dos(DosCodeFromErrno(err), name_); }

Status LockedFile::Open(FileSystem& fs, const std::string& path, std::string_view name,
                        std::unique_ptr<LockedFile>* out) {
  bool writable = true;
  std::unique_ptr<FileHandle> file;
  int err = OpenAndLock(fs, path, FileSystem::Access::kReadWrite, &file);
  // Only a refusal of write access leads to the second, read-only try. A file locked elsewhere
  // gives EWOULDBLOCK and fails at once.
  if (err == EACCES || err == EROFS) {
    writable = false;
    err = OpenAndLock(fs, path, FileSystem::Access::kRead, &file);
  }
  if (err != 0) return Status::Dos(DosCodeFromErrno(err), name);
  out->reset(new LockedFile(fs, std::move(file), path, std::string(name), writable));
  return Status();
}

Status LockedFile::OpenForReading(FileSystem& fs, const std::string& path, std::string_view name,
                                  std::unique_ptr<LockedFile>* out) {
  std::unique_ptr<FileHandle> file;
  if (int err = fs.Open(path, FileSystem::Access::kRead, &file)) {
    return Status::Dos(DosCodeFromErrno(err), name);
  }
  // Passing false for writable makes WriteAt answer "access denied" without trying the file.
  out->reset(new LockedFile(fs, std::move(file), path, std::string(name), false));
  return Status();
}

Status LockedFile::CreateReplacement(FileSystem& fs, const std::string& path, std::string_view name,
                                     bool held_by_caller, std::unique_ptr<LockedFile>* out) {
  std::unique_ptr<FileHandle> target;
  if (!held_by_caller) {
    // Read access is enough, since this handle only carries the lock. ENOENT is no failure: a new
    // file has no predecessor to lock, and `target` stays null.
    int err = OpenAndLock(fs, path, FileSystem::Access::kRead, &target);
    if (err != 0 && err != ENOENT) return Status::Dos(DosCodeFromErrno(err), name);
  }
  // A link stays a link: the file it leads to is the one replaced.
  std::string target_path = path;
  FileStatus target_status;
  const bool exists = fs.Stat(path, &target_status) == 0;
  // A rename onto the link would replace the link itself, so the real path is used from here on,
  // for the temp file as well. If it cannot be resolved, the path is used as given.
  if (exists && fs.CanonicalPath(path, &target_path) != 0) target_path = path;
  std::unique_ptr<FileHandle> file;
  std::string temp_path;
  int err = fs.CreateUnique(target_path, &file, &temp_path);
  // The lock marks the temp file as in use: RemoveLeftoverReplacements in another process skips
  // what it cannot lock.
  if (err == 0) err = file->Lock();
  // The new file keeps the owner and the permissions of the one it
  // replaces. Only root can give a file to another user, and some file
  // systems keep no owners: the owner is kept where it can be.
  if (err == 0 && exists) {
    err = file->SetOwner(target_status.owner, target_status.group);
    if (err == EPERM || err == EINVAL || err == EOPNOTSUPP) err = 0;
  }
  // Permissions are set after the owner, because a change of owner can clear the set-user-ID and
  // set-group-ID bits.
  if (err == 0 && exists) err = file->SetPermissions(target_status.permissions);
  // No object owns the temp file's name yet, so it has to be removed by hand on failure.
  if (err != 0 && file) {
    file.reset();
    static_cast<void>(fs.Remove(temp_path));
  }
  if (err != 0) return Status::Dos(DosCodeFromErrno(err), name);
  auto replacement = std::unique_ptr<LockedFile>(
      new LockedFile(fs, std::move(file), target_path, std::string(name), true));
  // From here the destructor removes the temp file unless Commit succeeds in renaming it.
  replacement->temp_path_ = temp_path;
  replacement->target_ = std::move(target);
  *out = std::move(replacement);
  return Status();
}

Status LockedFile::Commit() {
  // The data must be on disk before the rename; otherwise a crash could leave the target's name on
  // a file with incomplete contents.
  if (int err = file_->Sync()) return Status::Dos(WriteFaultCode(err), name_);
  if (int err = fs_.Rename(temp_path_, path_)) return Error(err);
  // The temp name no longer belongs to this object, so the destructor must not remove it. The old
  // file's lock can go, because file_ still holds the lock on the new one.
  temp_path_.clear();
  target_.reset();
  int err = fs_.SyncDirectory(DirectoryOf(path_));
  // Some file systems cannot flush a directory; the rename itself has happened.
  if (err != 0 && err != EINVAL && err != EROFS) return Status::Dos(WriteFaultCode(err), name_);
  return Status();
}

Status LockedFile::ReadAt(uint64_t offset, void* data, size_t size, size_t* got) const {
  if (file_->ReadAt(offset, data, size, got) != 0) return Status::Dos(kDosReadFault, name_);
  return Status();
}

Status LockedFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!writable_) return Status::Dos(kDosAccessDenied, name_);
  size_t written = 0;
  if (int err = file_->WriteAt(offset, data, size, &written)) {
    return Status::Dos(WriteFaultCode(err), name_);
  }
  return Status();
}

Status LockedFile::Size(uint64_t* size) const {
  if (file_->Size(size) != 0) return Status::Dos(kDosReadFault, name_);
  return Status();
}

Status LockedFile::Truncate(uint64_t size) {
  if (int err = file_->Truncate(size)) return Status::Dos(WriteFaultCode(err), name_);
  return Status();
}

Status LockedFile::Sync() {
  if (int err = file_->Sync()) return Status::Dos(WriteFaultCode(err), name_);
  return Status();
}

Status LockedFile::Close() {
  // Closing twice is allowed: the handle is dropped even when its close fails, and a later call
  // finds none and succeeds.
  if (!file_) return Status();
  int err = file_->Close();
  file_.reset();
  if (err != 0) return Status::Dos(kDosWriteFault, name_);
  return Status();
}

Status ReplaceFile(FileSystem& fs, const std::string& path, std::string_view name,
                   std::string_view bytes) {
  std::unique_ptr<LockedFile> file;
  Status s = LockedFile::CreateReplacement(fs, path, name, /*held_by_caller=*/false, &file);
  // The first failure skips the remaining steps, and `file` cleans up the temp file on return if
  // it was not yet renamed.
  if (s.ok()) s = file->WriteAt(0, bytes.data(), bytes.size());
  if (s.ok()) s = file->Commit();
  if (s.ok()) s = file->Close();
  return s;
}

Status ReadFileStart(FileSystem& fs, const std::string& path, std::string_view name, size_t most,
                     std::string* bytes) {
  std::unique_ptr<FileHandle> file;
  if (int err = fs.Open(path, FileSystem::Access::kRead, &file)) {
    return Status::Dos(DosCodeFromErrno(err), name);
  }
  uint64_t size = 0;
  if (file->Size(&size) != 0) return Status::Dos(kDosReadFault, name);
  // The smaller value is taken in 64 bits before the cast, so a huge file size cannot wrap. A
  // 5000-byte file with `most` = 100 gets a 100-byte buffer.
  bytes->resize(static_cast<size_t>(std::min<uint64_t>(size, most)));
  size_t got = 0;
  if (file->ReadAt(0, bytes->data(), bytes->size(), &got) != 0) {
    return Status::Dos(kDosReadFault, name);
  }
  // Without a lock the file may shrink between Size and ReadAt, so the buffer is cut to what was
  // read.
  bytes->resize(got);
  return Status();
}

void RemoveLeftoverReplacements(FileSystem& fs, const std::string& directory) {
  const std::string dir = directory.empty() ? "." : directory;
  std::vector<std::string> names;
  if (fs.List(dir, &names) != 0) return;
  for (const std::string& name : names) {
    if (!IsTemporaryName(name)) continue;
    const std::string path = dir == "." ? name : dir + "/" + name;
    // A copy of the program at work holds its replacement locked.
    std::unique_ptr<FileHandle> file;
    // A file that cannot be opened or locked is passed over. Otherwise the lock is kept through
    // the Remove, since `file` lives until the end of this pass.
    if (OpenAndLock(fs, path, FileSystem::Access::kRead, &file) != 0) continue;
    static_cast<void>(fs.Remove(path));
  }
}

}  // namespace quillaby
