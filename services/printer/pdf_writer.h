// WritePdf: a printed job as a PDF document, drawn by the PDF module
// (pdf_module.h), which is loaded on the first call.
#ifndef QUILLABY_SERVICES_PRINTER_PDF_WRITER_H_
#define QUILLABY_SERVICES_PRINTER_PDF_WRITER_H_

#include <string>

#include "services/base/status.h"
#include "services/printer/paper.h"
#include "services/printer/printed_job.h"

namespace quillaby {

// The whole PDF document in `pdf`, one page per sheet (pdf_drawing.h). Fails
// when the PDF module cannot be loaded (a later call tries again), when the
// font is not installed (detail names it) or Cairo cannot write the
// document; a job with no sheets gives one blank page.
Status WritePdf(const PrintedJob& job, const Paper& paper, std::string* pdf);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PDF_WRITER_H_
