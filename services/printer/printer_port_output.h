// PrinterPortOutput: rendered jobs sent to a printer port (a print command,
// or a fake in tests), each as one job of the port. A job is kept in a
// spool (job_spool.h) while it renders, so that the port gets nothing of a
// job that fails part-way, and is then written to the port a piece at a
// time; the port's job ends when the last piece is written.
#ifndef QUILLABY_SERVICES_PRINTER_PRINTER_PORT_OUTPUT_H_
#define QUILLABY_SERVICES_PRINTER_PRINTER_PORT_OUTPUT_H_

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/printer_port.h"
#include "services/printer/rendered_output.h"

namespace quillaby {

class PrinterPortOutput : public RenderedOutput {
 public:
  // The spool's file goes beside `spool_beside`; `fs` outlives the output
  // and its jobs, which the output outlives.
  PrinterPortOutput(FileSystem& fs, std::unique_ptr<PrinterPort> port, std::string spool_beside)
      : fs_(fs), port_(std::move(port)), spool_beside_(std::move(spool_beside)) {}

  // The port's.
  uint8_t Status() override { return port_->Status(); }
  int StartJob(std::unique_ptr<RenderedJob>* job) override;

 private:
  FileSystem& fs_;
  std::unique_ptr<PrinterPort> port_;
  std::string spool_beside_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PRINTER_PORT_OUTPUT_H_
