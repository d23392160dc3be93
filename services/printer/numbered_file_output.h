// NumberedFileOutput: every job becomes a file of its own, written as it is
// rendered into a temporary file beside it (platform/file_writer.h) and
// put in place when the job is delivered: the first under the name given,
// later ones under the next free numbered name (cards.pdf, cards-2.pdf, ...;
// see output_file.h), so no printout replaces another. A job dropped
// undelivered takes its temporary file with it. Ready (90h) while the
// directory can be written to.
#ifndef QUILLABY_SERVICES_PRINTER_NUMBERED_FILE_OUTPUT_H_
#define QUILLABY_SERVICES_PRINTER_NUMBERED_FILE_OUTPUT_H_

#include <string>

#include "platform/file_system.h"
#include "services/printer/printout_record.h"
#include "services/printer/rendered_output.h"

namespace quillaby {

inline constexpr uint8_t kNumberedFileNotReady = 0x08;  // I/O error, not selected

class NumberedFileOutput : public RenderedOutput {
 public:
  // `fs` holds the files and outlives the output and its jobs; each file
  // written is added to `record` when there is one (it outlives them too).
  NumberedFileOutput(FileSystem& fs, std::string path, PrintoutRecord* record = nullptr)
      : fs_(fs), path_(std::move(path)), record_(record) {}

  uint8_t Status() override;
  int StartJob(std::unique_ptr<RenderedJob>* job) override;

 private:
  FileSystem& fs_;
  std::string path_;
  PrintoutRecord* record_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_NUMBERED_FILE_OUTPUT_H_
