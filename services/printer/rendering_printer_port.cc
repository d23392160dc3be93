#include "services/printer/rendering_printer_port.h"

#include <cerrno>
#include <cstring>

#include "platform/file_writer.h"
#include "services/printer/output_file.h"
#include "services/printer/pdf_writer.h"
#include "services/printer/stream_interpreter.h"
#include "services/printer/text_writer.h"

namespace quillaby {
namespace {

std::string Detail(const Status& status) {
  const std::string message = status.Message();
  return message.substr(message.find_first_not_of(' '));
}

}  // namespace

RenderingPrinterPort::RenderingPrinterPort(FileSystem& fs, RenderFormat format, Paper paper,
                                           CodeSetSource code_set,
                                           std::unique_ptr<PrinterPort> output,
                                           std::string log_path, std::string unprinted_path)
    : fs_(fs),
      format_(format),
      paper_(std::move(paper)),
      code_set_(std::move(code_set)),
      output_(std::move(output)),
      log_path_(std::move(log_path)),
      unprinted_path_(std::move(unprinted_path)) {}

uint8_t RenderingPrinterPort::Status() { return output_->Status(); }

int RenderingPrinterPort::Write(std::string_view bytes) {
  job_.append(bytes);
  return 0;
}

void RenderingPrinterPort::Log(const std::string& line) const {
  if (log_path_.empty()) return;
  static_cast<void>(AppendWhole(fs_, log_path_, line + "\n"));
}

int RenderingPrinterPort::Fail(const std::string& problem, const std::string& stream,
                               int err) const {
  std::string kept;
  if (!unprinted_path_.empty() && WriteNumberedFile(fs_, unprinted_path_, stream, &kept).ok()) {
    Log(problem + "; its bytes are kept in " + kept);
  } else {
    Log(problem);
  }
  return err;
}

int RenderingPrinterPort::EndJob() {
  if (job_.empty()) return 0;
  const std::string stream = std::move(job_);
  job_.clear();
  CodeSet codes;
  if (quillaby::Status s = code_set_(&codes); !s.ok()) {
    return Fail("print job not rendered: no printer codes (" + Detail(s) + ")", stream, EIO);
  }
  const PrintedJob job = InterpretStream(stream, codes, paper_.form_length);
  if (!job.skipped.empty()) {
    Log("print job: " + std::to_string(job.skipped.size()) +
        " unknown control codes skipped for printer " + codes.printer);
  }
  if (job.sheets.empty()) return 0;
  std::string rendered;
  if (format_ == RenderFormat::kText) {
    rendered = WriteText(job);
  } else if (quillaby::Status s = WritePdf(job, paper_, &rendered); !s.ok()) {
    return Fail("print job not rendered: " + Detail(s), stream, EIO);
  }
  const int written = output_->Write(rendered);
  const int ended = output_->EndJob();
  const int err = written != 0 ? written : ended;
  if (err != 0)
    return Fail("print job not delivered: " + std::string(std::strerror(err)), stream, err);
  return 0;
}

}  // namespace quillaby
