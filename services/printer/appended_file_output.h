// AppendedFileOutput: every job is appended to one file, whole when it is
// delivered or not at all. The job is kept in a spool (job_spool.h) beside
// the file while it renders, and then appended with
// platform/file_writer.h's AppendWhole: a job that fails part-way, on a
// full disk, is cut back off. Ready (90h) while the file's directory can be
// written to, else kNumberedFileNotReady.
#ifndef QUILLABY_SERVICES_PRINTER_APPENDED_FILE_OUTPUT_H_
#define QUILLABY_SERVICES_PRINTER_APPENDED_FILE_OUTPUT_H_

#include <string>

#include "platform/file_system.h"
#include "services/printer/numbered_file_output.h"  // kNumberedFileNotReady
#include "services/printer/rendered_output.h"

namespace quillaby {

class AppendedFileOutput : public RenderedOutput {
 public:
  // `fs` holds the file and outlives the output and its jobs.
  AppendedFileOutput(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

  uint8_t Status() override;
  int StartJob(std::unique_ptr<RenderedJob>* job) override;

 private:
  FileSystem& fs_;
  std::string path_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_APPENDED_FILE_OUTPUT_H_
