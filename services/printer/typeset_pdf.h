// TypesetPdf: a typeset job (typeset_job.h) drawn as a PDF in its layout,
// its bytes passed to `out` a piece at a time as Cairo finishes each.
//
// Fails with DOS error 2 naming the font when DejaVu Serif or DejaVu Sans
// is not installed, with a database error when the layout does not go on
// the paper (pages and cookbooks need a sheet, cards must fit it), with the
// status of the first failing call of `job.recipe`, with the DOS error of
// the first failing write to `out`, or with DOS error 29 when Cairo cannot
// write the document.
//
// Part of the typesetting module (pdf_module.h) only.
#ifndef QUILLABY_SERVICES_PRINTER_TYPESET_PDF_H_
#define QUILLABY_SERVICES_PRINTER_TYPESET_PDF_H_

#include "services/base/status.h"
#include "services/printer/sheet_writer.h"
#include "services/printer/typeset_job.h"

namespace quillaby {

Status TypesetPdf(const TypesetJob& job, ByteSink& out);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TYPESET_PDF_H_
