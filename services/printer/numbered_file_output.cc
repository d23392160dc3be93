#include "services/printer/numbered_file_output.h"

#include "platform/file_writer.h"
#include "platform/printer_port.h"
#include "services/base/path_text.h"
#include "services/printer/output_file.h"

namespace quillaby {
namespace {

class NumberedFileJob : public RenderedJob {
 public:
  NumberedFileJob(std::unique_ptr<FileWriter> file, std::string path, PrintoutRecord* record)
      : file_(std::move(file)), path_(std::move(path)), record_(record) {}

  int Write(std::string_view bytes) override { return file_->Append(bytes); }

  int Deliver() override {
    std::string written;
    if (int err = PublishNumbered(*file_, path_, &written)) return err;
    if (record_ != nullptr) record_->printed.push_back(written);
    return 0;
  }

 private:
  std::unique_ptr<FileWriter> file_;
  std::string path_;
  PrintoutRecord* record_;
};

}  // namespace

uint8_t NumberedFileOutput::Status() {
  return fs_.CheckWritable(DirectoryOfPath(path_)) == 0 ? kPrinterReady : kNumberedFileNotReady;
}

int NumberedFileOutput::StartJob(std::unique_ptr<RenderedJob>* job) {
  std::unique_ptr<FileWriter> file;
  if (int err = FileWriter::ForNewName(fs_, path_, &file)) return err;
  // Written for as long as the job renders, it is not a leftover for a
  // starting copy of the program to clear away; where files cannot be
  // locked, the job goes on all the same.
  static_cast<void>(file->Lock());
  *job = std::make_unique<NumberedFileJob>(std::move(file), path_, record_);
  return 0;
}

}  // namespace quillaby
