// AppendedFilePort: a printer whose jobs are appended to one file, each
// whole when the job ends or not at all (platform/file_writer.h's
// AppendWhole: a job that fails part-way, on a full disk, is cut back off).
// Ready (90h) while the file's directory can be written to, else
// kNumberedFileNotReady.
#ifndef QUILLABY_SERVICES_PRINTER_APPENDED_FILE_PORT_H_
#define QUILLABY_SERVICES_PRINTER_APPENDED_FILE_PORT_H_

#include <string>

#include "platform/file_system.h"
#include "platform/printer_port.h"
#include "services/printer/numbered_file_port.h"  // kNumberedFileNotReady

namespace quillaby {

class AppendedFilePort : public PrinterPort {
 public:
  // `fs` holds the file and outlives the port.
  AppendedFilePort(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

  uint8_t Status() override;
  int Write(std::string_view bytes) override;
  // Appends the job (nothing for a job without bytes); 0, or the errno.
  int EndJob() override;

 private:
  FileSystem& fs_;
  std::string path_;
  std::string job_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_APPENDED_FILE_PORT_H_
