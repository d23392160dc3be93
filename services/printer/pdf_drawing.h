// The PDF drawing: one page per sheet of a printed job, drawn with Cairo in
// DejaVu Sans Mono (where Debian's font package puts it, else found through
// fontconfig; Cairo embeds a subset of it with its Unicode map, so the text
// layer reads back). Every character sits in its printer cell: the font is as
// tall as the line pitch and its glyphs are scaled to the character advance, so
// columns line up and box and rule characters join at every pitch and line
// spacing. Letter-quality characters sit in the same cells, drawn slightly
// bolder: the print quality changed the head's passes, not the layout. A sheet
// that does not fit the paper is drawn smaller (sheet_fit.h).
//
// Only the PDF module (pdf_module.h) links this, so that Cairo and fontconfig
// are loaded by a program that makes a PDF and by no other.
#ifndef QUILLABY_SERVICES_PRINTER_PDF_DRAWING_H_
#define QUILLABY_SERVICES_PRINTER_PDF_DRAWING_H_

#include <memory>

#include "services/base/status.h"
#include "services/printer/paper.h"
#include "services/printer/sheet_writer.h"

namespace quillaby {

inline constexpr char kPrinterFont[] = "DejaVu Sans Mono";

// A PDF document on `paper` whose bytes go to `out` (which outlives the
// writer) page by page, one page per sheet; a document ended with no sheet
// has one blank page. Fails when the font is not installed (detail names
// it); the writer fails with DOS error 29 "PDF" when Cairo cannot write the
// document or `out` fails.
Status OpenPdfDrawing(const Paper& paper, ByteSink& out, std::unique_ptr<SheetWriter>* writer);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PDF_DRAWING_H_
