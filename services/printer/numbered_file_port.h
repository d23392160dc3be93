// NumberedFilePort: a printer whose every job becomes a file of its own,
// written whole when the job ends: the first under the name given, later
// ones under the next free numbered name (cards.pdf, cards-2.pdf, ...; see
// output_file.h), so no printout replaces another. Ready (90h) while the
// directory can be written to.
#ifndef QUILLABY_SERVICES_PRINTER_NUMBERED_FILE_PORT_H_
#define QUILLABY_SERVICES_PRINTER_NUMBERED_FILE_PORT_H_

#include <string>

#include "platform/file_system.h"
#include "platform/printer_port.h"
#include "services/printer/printout_record.h"

namespace quillaby {

inline constexpr uint8_t kNumberedFileNotReady = 0x08;  // I/O error, not selected

class NumberedFilePort : public PrinterPort {
 public:
  // `fs` holds the files and outlives the port; each file written is added
  // to `record` when there is one (it outlives the port too).
  NumberedFilePort(FileSystem& fs, std::string path, PrintoutRecord* record = nullptr)
      : fs_(fs), path_(std::move(path)), record_(record) {}

  uint8_t Status() override;
  int Write(std::string_view bytes) override;
  // Writes the job's file (none for a job without bytes); 0, or EIO.
  int EndJob() override;

 private:
  FileSystem& fs_;
  std::string path_;
  PrintoutRecord* record_;
  std::string job_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_NUMBERED_FILE_PORT_H_
