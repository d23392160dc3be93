// The PDF writer: a printed job as a PDF document, drawn by the PDF module
// (pdf_module.h), which is loaded on the first call.
#ifndef QUILLABY_SERVICES_PRINTER_PDF_WRITER_H_
#define QUILLABY_SERVICES_PRINTER_PDF_WRITER_H_

#include <memory>
#include <string>

#include "services/base/status.h"
#include "services/printer/paper.h"
#include "services/printer/printed_job.h"
#include "services/printer/sheet_writer.h"

namespace quillaby {

// A writer of a PDF document on `paper` whose bytes go to `out` page by page
// (pdf_drawing.h). Fails when the PDF module cannot be loaded (a later call
// tries again) or the font is not installed (detail names it).
Status OpenPdfWriter(const Paper& paper, ByteSink& out, std::unique_ptr<SheetWriter>* writer);

// The whole PDF document of a job in `pdf`; a job with no sheets gives one
// blank page.
Status WritePdf(const PrintedJob& job, const Paper& paper, std::string* pdf);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PDF_WRITER_H_
