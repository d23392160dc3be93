/*
 * Gathers a job in a buffer and moves it to a file whenever 64 KB or more is waiting, or holds it
 * all in the buffer once a file cannot be had. Append opens the file on the first call after
 * construction or Clear. ReadBack and Keep flush first, then take the job from wherever in_memory_
 * says it is.
 */
#include "services/printer/job_spool.h"

#include <cerrno>
#include <vector>

#include "platform/file_writer.h"
#include "services/base/path_text.h"
#include "services/printer/output_file.h"

namespace quillaby {
namespace {

constexpr size_t kPiece = 1 << 16;

}  // namespace

JobSpool::JobSpool(FileSystem& fs, std::string kept_path)
    : fs_(fs), kept_path_(std::move(kept_path)), in_memory_(kept_path_.empty()) {}

JobSpool::~JobSpool() { Clear(); }

void JobSpool::Append(std::string_view bytes) {
  size_ += bytes.size();
  if (!in_memory_ && !file_) {
    if (fs_.CreateUnique(kept_path_, &file_, &file_path_) != 0) {
      file_.reset();
      in_memory_ = true;
    } else if (file_->Lock() != 0) {
      Clear();
      // Clear zeroed the size counted above, so this piece is counted again. No earlier bytes are
      // lost, as the file is opened before anything is buffered.
      size_ = bytes.size();
      in_memory_ = true;
    }
  }
  buffer_.append(bytes);
  if (!in_memory_ && buffer_.size() >= kPiece) Flush();
}

bool JobSpool::Flush() {
  if (in_memory_ || buffer_.empty()) return true;
  size_t written = 0;
  // written_ moves on only when the write succeeds, so whatever a failed one left lies past it and
  // is not read back.
  if (file_->WriteAt(written_, buffer_.data(), buffer_.size(), &written) == 0) {
    written_ += buffer_.size();
    buffer_.clear();
    return true;
  }
  // The disk is full or failing: what the file holds comes back to memory.
  std::string held(written_, '\0');
  size_t got = 0;
  const bool read = file_->ReadAt(0, held.data(), held.size(), &got) == 0 && got == held.size();
  if (!read) held.clear();
  file_->Close();
  fs_.Remove(file_path_);
  file_.reset();
  buffer_.insert(0, held);
  written_ = 0;
  in_memory_ = true;
  return read;
}

Status JobSpool::ReadBack(const std::function<Status(std::string_view)>& piece) {
  if (!Flush()) return Status::Dos(kDosReadFault, kept_path_);
  if (in_memory_) return piece(buffer_);
  std::vector<char> bytes(kPiece);
  for (uint64_t at = 0; at < written_;) {
    size_t got = 0;
    // A short read is fine, as the loop moves on by what came; a read of nothing would repeat
    // forever, so it counts as a failure.
    if (file_->ReadAt(at, bytes.data(), bytes.size(), &got) != 0 || got == 0) {
      return Status::Dos(kDosReadFault, kept_path_);
    }
    if (Status s = piece(std::string_view(bytes.data(), got)); !s.ok()) return s;
    at += got;
  }
  return Status();
}

Status JobSpool::Keep(std::string* kept) {
  if (!Flush() || in_memory_) return WriteNumberedFile(fs_, kept_path_, buffer_, kept);
  int err = file_->Sync();
  // A link fails on a name that exists, so no kept job replaces another.
  for (int number = 1; err == 0; ++number) {
    const std::string name = NumberedFileName(kept_path_, number);
    err = fs_.Link(file_path_, name);
    if (err == 0) {
      *kept = name;
      fs_.SyncDirectory(DirectoryOfPath(name));
      return Status();
    }
    // A taken name clears the error, so the loop tries the next number; any other error ends it.
    if (err == EEXIST) err = 0;
  }
  return Status::Dos(DosCodeFromErrno(err), kept_path_);
}

void JobSpool::Clear() {
  if (file_) {
    file_->Close();
    fs_.Remove(file_path_);
    file_.reset();
  }
  buffer_.clear();
  written_ = 0;
  size_ = 0;
  in_memory_ = kept_path_.empty();
}

}  // namespace quillaby
