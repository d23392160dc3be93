/*
 * Collects a print job's bytes in a spool and renders them when the job ends. RenderJob reads the
 * spool back through the interpreter, which hands each sheet to a writer; the writer's bytes pass
 * through DeliverySink into a job of the output. Delivery comes last, after the writer has
 * finished, so a rendering that fails is dropped undelivered. Both kinds of failure go through
 * Fail, which logs them and tries to keep the original bytes.
 */
#include "services/printer/rendering_printer_port.h"

#include <cerrno>
#include <cstring>

#include "platform/file_writer.h"
#include "services/printer/pdf_writer.h"
#include "services/printer/sheet_fit.h"
#include "services/printer/sheet_writer.h"
#include "services/printer/stream_interpreter.h"
#include "services/printer/text_writer.h"

namespace quillaby {
namespace {

// The rendered bytes on their way to the output: the output's job starts
// with the first of them, and the first failure is kept, to be told from a
// failure to render.
class DeliverySink : public ByteSink {
 public:
  explicit DeliverySink(RenderedOutput& output) : output_(output) {}

  int Write(std::string_view bytes) override {
    // The error is sticky: after the first failure no new job is started and nothing more is
    // written.
    if (err_ == 0 && !job_) err_ = output_.StartJob(&job_);
    if (err_ == 0) err_ = job_->Write(bytes);
    return err_;
  }
  // Delivers the job (none when no bytes came); 0, or the first failure.
  int Deliver() {
    if (err_ == 0 && job_) err_ = job_->Deliver();
    return err_;
  }
  int error() const { return err_; }

 private:
  RenderedOutput& output_;
  std::unique_ptr<RenderedJob> job_;  // dropped undelivered, it leaves nothing
  int err_ = 0;
};

}  // namespace

// job_ is built from the members fs_ and unprinted_path_, so it must stay declared after them.
RenderingPrinterPort::RenderingPrinterPort(FileSystem& fs, RenderFormat format, Paper paper,
                                           CodeSetSource code_set,
                                           std::unique_ptr<RenderedOutput> output,
                                           std::string log_path, std::string unprinted_path,
                                           PrintoutRecord* record)
    : fs_(fs),
      format_(format),
      paper_(std::move(paper)),
      code_set_(std::move(code_set)),
      output_(std::move(output)),
      log_path_(std::move(log_path)),
      unprinted_path_(std::move(unprinted_path)),
      record_(record),
      job_(fs_, unprinted_path_) {}

uint8_t RenderingPrinterPort::Status() { return output_->Status(); }

int RenderingPrinterPort::Write(std::string_view bytes) {
  job_.Append(bytes);
  return 0;
}

void RenderingPrinterPort::Log(const std::string& line) const {
  if (log_path_.empty()) return;
  static_cast<void>(AppendWhole(fs_, log_path_, line + "\n"));
}

// An empty unprinted_path_ turns keeping off; then, or when Keep fails, the problem is logged
// alone and `err` is still returned.
int RenderingPrinterPort::Fail(const std::string& problem, int err) {
  std::string kept;
  if (!unprinted_path_.empty() && job_.Keep(&kept).ok()) {
    Log(problem + "; its bytes are kept in " + kept);
    if (record_ != nullptr) record_->kept.push_back(kept);
  } else {
    Log(problem);
  }
  return err;
}

int RenderingPrinterPort::EndJob() {
  if (job_.empty()) return 0;
  const int err = RenderJob();
  // Cleared after success and failure alike, so the next job starts empty; Fail has already had
  // its chance to keep the bytes.
  job_.Clear();
  return err;
}

int RenderingPrinterPort::RenderJob() {
  CodeSet codes;
  if (quillaby::Status s = code_set_(&codes); !s.ok()) {
    return Fail("print job not rendered: no printer codes (" + s.ToString() + ")", EIO);
  }
  // The rendered bytes stream to the output's job, which delivers nothing
  // of a job that fails part-way.
  DeliverySink sink(*output_);
  std::unique_ptr<SheetWriter> writer;
  FitSummary fitted;
  StreamInterpreter interpreter(codes, paper_.form_length, [&](const Sheet& sheet) {
    if (sink.error() != 0) return quillaby::Status::Dos(kDosWriteFault, "PRN");
    // The writer is made at the first sheet, so a job without sheets writes nothing to the sink
    // and starts no output job.
    if (!writer && format_ == RenderFormat::kText) writer = std::make_unique<TextWriter>(sink);
    if (!writer) {
      if (quillaby::Status s = OpenPdfWriter(paper_, sink, &writer); !s.ok()) return s;
    }
    if (format_ == RenderFormat::kPdf) fitted.Add(FitScale(sheet, paper_));
    return writer->WriteSheet(sheet);
  });
  quillaby::Status drawn =
      job_.ReadBack([&interpreter](std::string_view piece) { return interpreter.Feed(piece); });
  // Reads the bytes the interpreter held back for lookahead and hands over a last sheet that no
  // form feed ended.
  if (drawn.ok()) drawn = interpreter.Finish();
  if (interpreter.skipped() > 0) {
    Log("print job: " + std::to_string(interpreter.skipped()) +
        " unknown control codes skipped for printer " + codes.printer);
  }
  if (std::string note = fitted.Note(paper_); !note.empty()) Log("print job: " + note);
  if (drawn.ok() && !writer) return 0;  // nothing on paper
  if (drawn.ok()) drawn = writer->Finish();
  writer.reset();
  // A sink failure can surface in `drawn` too, so it is excluded here and left to Deliver, which
  // returns the stored errno: a full disk is reported as ENOSPC and "not delivered", not as EIO.
  if (sink.error() == 0 && !drawn.ok()) {
    return Fail("print job not rendered: " + drawn.ToString(), EIO);
  }
  if (const int err = sink.Deliver(); err != 0) {
    return Fail("print job not delivered: " + std::string(std::strerror(err)), err);
  }
  return 0;
}

}  // namespace quillaby
