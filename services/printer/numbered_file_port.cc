/*
 * Gathers the bytes of a job in memory and writes them out as one numbered file when the job ends.
 */
#include "services/printer/numbered_file_port.h"

#include <cerrno>

#include "platform/file_writer.h"
#include "services/base/path_text.h"
#include "services/printer/output_file.h"

namespace quillaby {

uint8_t NumberedFilePort::Status() {
  return fs_.CheckWritable(DirectoryOfPath(path_)) == 0 ? kPrinterReady : kNumberedFileNotReady;
}

int NumberedFilePort::Write(std::string_view bytes) {
  job_.append(bytes);
  return 0;
}

int NumberedFilePort::EndJob() {
  if (job_.empty()) return 0;
  // Taken out before the write, so a job that fails is dropped and its bytes do not lead the next
  // one.
  std::string job = std::move(job_);
  job_.clear();
  std::string written;
  if (!WriteNumberedFile(fs_, path_, job, &written).ok()) return EIO;
  if (record_ != nullptr) record_->printed.push_back(written);
  return 0;
}

}  // namespace quillaby
