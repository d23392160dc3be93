/*
 * Builds a file's new bytes in a temporary file and gives them the final name in one step. Append
 * gathers small pieces in a buffer, WriteOut puts them at the running offset, and Finish writes
 * the rest and syncs before Replace renames or Publish links. temp_ names the file the destructor
 * still has to remove and is emptied once the bytes are in place. AppendWhole writes at the end of
 * an existing file instead, and makes a missing one through the writer.
 */
#include "platform/file_writer.h"

#include <cerrno>
#include <utility>

#include "services/base/path_text.h"

namespace quillaby {
namespace {

constexpr size_t kBuffered = 64 * 1024;

// Some file systems cannot flush a directory; what was renamed there is there.
int SyncDirectoryOf(FileSystem& fs, const std::string& path) {
  const int err = fs.SyncDirectory(DirectoryOfPath(path));
  return err == EINVAL || err == EROFS ? 0 : err;
}

}  // namespace

FileWriter::FileWriter(FileSystem& fs, std::string path, std::unique_ptr<FileHandle> file,
                       std::string temp)
    : fs_(fs), path_(std::move(path)), file_(std::move(file)), temp_(std::move(temp)) {}

FileWriter::~FileWriter() {
  file_.reset();
  if (!temp_.empty()) static_cast<void>(fs_.Remove(temp_));
}

int FileWriter::ForReplacing(FileSystem& fs, const std::string& path,
                             std::unique_ptr<FileWriter>* out) {
  std::string target = path;
  FileStatus status;
  // A failed Stat is not reported here: the writer is made for the path as given, and a missing
  // directory then fails in CreateUnique.
  if (fs.Stat(path, &status) == 0) {
    if (status.is_directory) return EISDIR;
    if (status.is_special) {
      std::unique_ptr<FileHandle> device;
      if (int err = fs.Open(path, FileSystem::Access::kWriteInto, &device)) return err;
      out->reset(new FileWriter(fs, path, std::move(device), std::string()));
      (*out)->into_device_ = true;
      return 0;
    }
    // The temporary file is made for the link's target, so the rename replaces that file and the
    // link is kept.
    if (int err = fs.CanonicalPath(path, &target)) return err;
  }
  return ForNewName(fs, target, out);
}

int FileWriter::ForNewName(FileSystem& fs, const std::string& path,
                           std::unique_ptr<FileWriter>* out) {
  std::unique_ptr<FileHandle> file;
  std::string temp;
  if (int err = fs.CreateUnique(path, &file, &temp)) return err;
  out->reset(new FileWriter(fs, path, std::move(file), std::move(temp)));
  return 0;
}

int FileWriter::Append(std::string_view bytes) {
  // A piece as large as the buffer goes to the file as it is, uncopied.
  if (buffer_.empty() && bytes.size() >= kBuffered) return WriteOut(bytes);
  buffer_.append(bytes);
  if (buffer_.size() < kBuffered) return 0;
  // Also takes a large piece that found bytes waiting, to keep the order: 1 byte, then 70000, go
  // out as one write of 70001.
  const int err = WriteOut(buffer_);
  buffer_.clear();
  return err;
}

int FileWriter::WriteOut(std::string_view bytes) {
  size_t done = 0;
  const int err = file_->WriteAt(written_, bytes.data(), bytes.size(), &done);
  written_ += done;
  return err;
}

int FileWriter::Finish() {
  // Publish may come again with another name after EEXIST; the bytes are not written twice.
  if (finished_) return 0;
  if (!buffer_.empty()) {
    if (int err = WriteOut(buffer_)) return err;
    buffer_.clear();
  }
  // A device or pipe may not flush (EINVAL); what it took is taken.
  if (int err = file_->Sync(); err != 0 && !(into_device_ && err == EINVAL)) return err;
  finished_ = true;
  return 0;
}

int FileWriter::Replace() {
  if (into_device_) {
    const int err = Finish();
    if (err == 0) into_device_ = false;
    return err;
  }
  FileStatus old;
  if (fs_.Stat(path_, &old) == 0) {
    // The owner is kept where it can be (root, a file system with owners).
    int err = file_->SetOwner(old.owner, old.group);
    if (err == EPERM || err == EINVAL || err == EOPNOTSUPP) err = 0;
    // Comes after the owner, since a change of owner can clear the set-user-ID bit.
    if (err == 0) err = file_->SetPermissions(old.permissions);
    if (err != 0) return err;
  }
  if (int err = Finish()) return err;
  if (int err = fs_.Rename(temp_, path_)) return err;
  // Emptied before the directory flush: the temporary name is gone, and placed() holds even if the
  // flush fails.
  temp_.clear();
  return SyncDirectoryOf(fs_, path_);
}

int FileWriter::Publish(const std::string& name) {
  if (int err = Finish()) return err;
  // On EEXIST temp_ stays, so another name can be tried.
  if (int err = fs_.Link(temp_, name)) return err;
  static_cast<void>(fs_.Remove(temp_));
  temp_.clear();
  return SyncDirectoryOf(fs_, name);
}

int AppendWhole(FileSystem& fs, const std::string& path, std::string_view bytes) {
  return AppendWhole(fs, path, [bytes](const PieceSink& piece) { return piece(bytes); });
}

int AppendWhole(FileSystem& fs, const std::string& path, const PieceSource& bytes) {
  // Made by another meanwhile: appended to at the second try. (A link that
  // leads nowhere stays EEXIST.)
  for (int attempt = 0;; ++attempt) {
    std::unique_ptr<FileHandle> file;
    int err = fs.Open(path, FileSystem::Access::kReadWrite, &file);
    if (err == ENOENT) {
      std::unique_ptr<FileWriter> writer;
      err = FileWriter::ForNewName(fs, path, &writer);
      if (err == 0)
        err = bytes([&writer](std::string_view piece) { return writer->Append(piece); });
      if (err == 0) err = writer->Publish(path);
      if (err == EEXIST && attempt == 0) continue;
      return err;
    }
    if (err != 0) return err;
    uint64_t size = 0;
    if (int e = file->Size(&size)) return e;
    // end moves with the pieces while size keeps the old length for cutting back.
    uint64_t end = size;
    err = bytes([&](std::string_view piece) {
      size_t written = 0;
      const int e = file->WriteAt(end, piece.data(), piece.size(), &written);
      end += written;
      return e;
    });
    if (err == 0) err = file->Sync();
    // A 12-byte file whose append fails after 1000 bytes is cut from 1012 back to 12; the first
    // error is still the one returned.
    if (err != 0) static_cast<void>(file->Truncate(size));
    return err;
  }
}

}  // namespace quillaby
