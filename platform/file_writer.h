// FileWriter: an output file that appears whole or not at all. Its bytes go
// to a temporary file beside it (temporary_name.h), which is flushed to
// disk and only then put in place: renamed over the name (Replace), or
// linked under a name that must be free (Publish), so an existing file is
// never replaced; the directory is flushed after. Until then, and if
// anything fails, the name holds what it held before (nothing, or the old
// file whole), and the temporary file is removed when the writer goes.
//
// A device or pipe at the path (/dev/null, a FIFO) is written into as it
// is, never replaced by a file.
//
// Every call returns 0 or the errno of the failure; after a failure the
// writer is only to be dropped (Publish may try another name after EEXIST).
#ifndef QUILLABY_PLATFORM_FILE_WRITER_H_
#define QUILLABY_PLATFORM_FILE_WRITER_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace quillaby {

class FileWriter {
 public:
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // A writer to Replace the file `path`. A link at `path` is followed: the
  // file it leads to is the one replaced, in its own directory.
  static int ForReplacing(FileSystem& fs, const std::string& path,
                          std::unique_ptr<FileWriter>* out);
  // A writer to Publish under `path` or another name in its directory.
  static int ForNewName(FileSystem& fs, const std::string& path, std::unique_ptr<FileWriter>* out);

  int Append(std::string_view bytes);
  // Locks the temporary file (FileHandle::Lock) while the writer has it,
  // so that a copy of the program starting meanwhile, clearing away the
  // temporary files left behind, leaves this one alone: for a file written
  // slowly, over a whole print job.
  int Lock() { return file_->Lock(); }
  // Puts the bytes in place of the file at the path (its owner, where it
  // can be given, and its permission bits are kept).
  int Replace();
  // Puts the bytes under `name` (in the directory of the path given), which
  // must be free: EEXIST when a file or link is there, and the writer may
  // try another name.
  int Publish(const std::string& name);

  // Whether the bytes are in place (even when the directory flush after
  // failed).
  bool placed() const { return temp_.empty() && !into_device_; }
  // Where the file goes: the path given, or the file its link leads to.
  const std::string& path() const { return path_; }

 private:
  FileWriter(FileSystem& fs, std::string path, std::unique_ptr<FileHandle> file, std::string temp);
  // Writes what is buffered and flushes the file to disk (once).
  int Finish();
  // Writes `bytes` to the file after those written so far.
  int WriteOut(std::string_view bytes);

  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<FileHandle> file_;
  std::string temp_;  // the temporary file; empty once it is gone
  std::string buffer_;
  uint64_t written_ = 0;
  bool finished_ = false;
  bool into_device_ = false;  // writing straight into a device or pipe
};

// Appends `bytes` to the file at `path` (made, whole, when there is none)
// so that they are there whole or not at all: a write that fails part-way
// is cut back off, leaving the file as it was.
int AppendWhole(FileSystem& fs, const std::string& path, std::string_view bytes);

// Bytes too many to hold, handed over a piece at a time: the source calls
// `piece` with each in order, from the first, every time it is called, and
// returns 0 or the errno of its own failure or of `piece`'s.
using PieceSink = std::function<int(std::string_view piece)>;
using PieceSource = std::function<int(const PieceSink& piece)>;

// As above, with the bytes from `bytes` (which may be read twice, when the
// file is made by another at the same moment).
int AppendWhole(FileSystem& fs, const std::string& path, const PieceSource& bytes);

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_FILE_WRITER_H_
