// The two symbols the typesetting module exports: its marker and its entry
// point.
#include "services/printer/pdf_module.h"
#include "services/printer/typeset_pdf.h"

extern "C" __attribute__((visibility("default"))) const char quillaby_pdf_module_marker[] =
    QUILLABY_PDF_MODULE_MARKER;

extern "C" __attribute__((visibility("default"))) const quillaby::PdfModule* quillaby_pdf_module() {
  static const quillaby::PdfModule module = {QUILLABY_PDF_MODULE_MARKER, nullptr,
                                             quillaby::TypesetPdf};
  return &module;
}
