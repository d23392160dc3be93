/*
 * Collects a job's bytes in memory, so the file is first touched in EndJob.
 */
#include "services/printer/appended_file_port.h"

#include "platform/file_writer.h"
#include "services/base/path_text.h"

namespace quillaby {

uint8_t AppendedFilePort::Status() {
  return fs_.CheckWritable(DirectoryOfPath(path_)) == 0 ? kPrinterReady : kNumberedFileNotReady;
}

int AppendedFilePort::Write(std::string_view bytes) {
  job_.append(bytes);
  return 0;
}

int AppendedFilePort::EndJob() {
  if (job_.empty()) return 0;
  std::string job = std::move(job_);
  // A moved-from string has unspecified contents; clearing it starts the next job empty, even if
  // the append fails.
  job_.clear();
  return AppendWhole(fs_, path_, job);
}

}  // namespace quillaby
