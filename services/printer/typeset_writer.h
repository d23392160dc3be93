// WriteTypesetPdf: a typeset job (typeset_job.h) as a PDF, drawn by the
// typesetting module (pdf_module.h), which is loaded on the first call, so
// that Pango and Cairo are loaded only by a program that typesets.
#ifndef QUILLABY_SERVICES_PRINTER_TYPESET_WRITER_H_
#define QUILLABY_SERVICES_PRINTER_TYPESET_WRITER_H_

#include "services/base/status.h"
#include "services/printer/sheet_writer.h"
#include "services/printer/typeset_job.h"

namespace quillaby {

// Fails when the module cannot be loaded, else as typeset_pdf.h says.
Status WriteTypesetPdf(const TypesetJob& job, ByteSink& out);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TYPESET_WRITER_H_
