/*
 * Draws PDF documents through the drawing module, which is loaded once and shared by all callers
 * in the process. WritePdf takes a writer from OpenPdfWriter, feeds it the sheets in order,
 * finishes it and hands over the collected bytes.
 */
#include "services/printer/pdf_writer.h"

#include <mutex>

#include "services/printer/pdf_module.h"

namespace quillaby {

Status OpenPdfWriter(const Paper& paper, ByteSink& out, std::unique_ptr<SheetWriter>* writer) {
  static std::mutex loading;
  // Stays null after a failed load, so the next call tries again. Once set it never changes, which
  // is why it can be read below without the lock.
  static const PdfModule* module = nullptr;
  {
    std::lock_guard<std::mutex> lock(loading);
    if (module == nullptr) {
      if (Status s = LoadPdfModule(PdfModuleDirectories(), PdfModuleKind::kDrawing, &module);
          !s.ok())
        return s;
    }
  }
  return module->open_pdf(paper, out, writer);
}

Status WritePdf(const PrintedJob& job, const Paper& paper, std::string* pdf) {
  std::string out;
  StringSink sink(&out);
  std::unique_ptr<SheetWriter> writer;
  if (Status s = OpenPdfWriter(paper, sink, &writer); !s.ok()) return s;
  for (const Sheet& sheet : job.sheets) {
    if (Status s = writer->WriteSheet(sheet); !s.ok()) return s;
  }
  if (Status s = writer->Finish(); !s.ok()) return s;
  // The writer goes before the string behind its sink is moved from. Every earlier return leaves
  // `*pdf` untouched.
  writer.reset();
  *pdf = std::move(out);
  return Status();
}

}  // namespace quillaby
