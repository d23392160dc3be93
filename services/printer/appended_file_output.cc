/*
 * Hands out jobs that spool their bytes and append them to the shared file through a callback.
 */
#include "services/printer/appended_file_output.h"

#include "platform/file_writer.h"
#include "platform/printer_port.h"
#include "services/base/path_text.h"
#include "services/printer/spooled_job.h"

namespace quillaby {

uint8_t AppendedFileOutput::Status() {
  return fs_.CheckWritable(DirectoryOfPath(path_)) == 0 ? kPrinterReady : kNumberedFileNotReady;
}

// The callback captures this, so the output must still exist when a job calls it.
int AppendedFileOutput::StartJob(std::unique_ptr<RenderedJob>* job) {
  *job = std::make_unique<SpooledJob>(
      fs_, path_, [this](const PieceSource& bytes) { return AppendWhole(fs_, path_, bytes); });
  return 0;
}

}  // namespace quillaby
