// JobSpool: the bytes of a print job kept on disk while the task prints, so
// that a job of any length costs the program no memory. They go to a
// temporary file beside the kept jobs (temporary_name.h; locked, so a
// starting copy of the program leaves it alone), are read back in pieces
// when the job ends, and are then either let go or kept under the first
// free numbered name (UNPRINTED.PRN, UNPRINTED-2.PRN, ...) by a link, never
// replacing a file. When no temporary file can be made there, the bytes are
// kept in memory instead, and the job goes on as before.
#ifndef QUILLABY_SERVICES_PRINTER_JOB_SPOOL_H_
#define QUILLABY_SERVICES_PRINTER_JOB_SPOOL_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "services/base/status.h"

namespace quillaby {

class JobSpool {
 public:
  // The spool's file goes beside `kept_path` (which names the kept jobs);
  // `fs` outlives the spool.
  JobSpool(FileSystem& fs, std::string kept_path);
  ~JobSpool();
  JobSpool(const JobSpool&) = delete;
  JobSpool& operator=(const JobSpool&) = delete;

  void Append(std::string_view bytes);
  bool empty() const { return size_ == 0; }

  // Hands the job to `piece` from its start, a piece at a time; stops at
  // the first failure of `piece` and returns it.
  Status ReadBack(const std::function<Status(std::string_view)>& piece);
  // Keeps the job as a file of its own; `kept` is its name.
  Status Keep(std::string* kept);
  // Lets the job go: the spool is empty again.
  void Clear();

 private:
  // Writes what is buffered to the file; false when the file fails.
  bool Flush();

  FileSystem& fs_;
  std::string kept_path_;
  std::unique_ptr<FileHandle> file_;
  std::string file_path_;
  bool in_memory_ = false;  // the file failed: the job is all in buffer_
  std::string buffer_;
  uint64_t written_ = 0;  // bytes in the file
  uint64_t size_ = 0;     // bytes in the job
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_JOB_SPOOL_H_
