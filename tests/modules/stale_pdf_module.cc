// A PDF module of another build, for the loader's tests: it loads and has
// the entry point, but its marker is not this build's.
#include "services/printer/pdf_module.h"

extern "C" __attribute__((visibility("default"))) const quillaby::PdfModule* quillaby_pdf_module() {
  static const quillaby::PdfModule module = {"quillaby 0.99 0123456789abcdef", nullptr, nullptr};
  return &module;
}
