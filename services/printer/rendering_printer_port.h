// RenderingPrinterPort: the software printer behind the printer port. It
// keeps the bytes of a job as a printer would receive them, on disk beside
// the kept jobs while the task prints (job_spool.h), and, when the job
// ends (the task returns to the main menu), renders them with the code set
// in force onto the paper, as a PDF or as plain text, and sends the result
// to `output` as one job of its own (rendered_output.h), a piece at a time
// as it is rendered: numbered files for "*.pdf", a file appended to for
// "*.txt", a print command for "pdf|command".
//
// The code set is asked for at the end of each job, from `code_set`; the
// program reads CONFIG.MEM in the working directory, which always holds the
// set the printouts sent (it is read at start-up and again after every
// configuration task, and the configuration task writes it before it ends).
// A job that struck nothing on paper sends nothing. Failures (no code set,
// no font, an output that fails) make EndJob fail and are noted in the log;
// the job's bytes are then kept under the first free name of
// `unprinted_path` (UNPRINTED.PRN, UNPRINTED-2.PRN, ...), to be rendered
// later with `quillaby render`, so a failed printout loses nothing.
#ifndef QUILLABY_SERVICES_PRINTER_RENDERING_PRINTER_PORT_H_
#define QUILLABY_SERVICES_PRINTER_RENDERING_PRINTER_PORT_H_

#include <functional>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/printer_port.h"
#include "services/base/status.h"
#include "services/printer/code_sets.h"
#include "services/printer/job_spool.h"
#include "services/printer/paper.h"
#include "services/printer/printout_record.h"
#include "services/printer/rendered_output.h"

namespace quillaby {

enum class RenderFormat { kPdf, kText };

using CodeSetSource = std::function<quillaby::Status(CodeSet*)>;

class RenderingPrinterPort : public PrinterPort {
 public:
  // `fs` holds the log and the kept jobs and outlives the port; each job
  // kept is added to `record` when there is one (it outlives the port too).
  RenderingPrinterPort(FileSystem& fs, RenderFormat format, Paper paper, CodeSetSource code_set,
                       std::unique_ptr<RenderedOutput> output, std::string log_path,
                       std::string unprinted_path, PrintoutRecord* record = nullptr);

  // Ready when the output is.
  uint8_t Status() override;
  int Write(std::string_view bytes) override;
  int EndJob() override;

 private:
  void Log(const std::string& line) const;
  // Renders and delivers the job; 0 or the errno of the failure.
  int RenderJob();
  // Logs `problem`, keeps the job and returns `err`.
  int Fail(const std::string& problem, int err);

  FileSystem& fs_;
  RenderFormat format_;
  Paper paper_;
  CodeSetSource code_set_;
  std::unique_ptr<RenderedOutput> output_;
  std::string log_path_;
  std::string unprinted_path_;
  PrintoutRecord* record_;
  JobSpool job_;  // the job's bytes so far
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_RENDERING_PRINTER_PORT_H_
