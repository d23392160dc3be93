// A PDF module of another build, for the loader's tests: it loads and has
// the entry point, but its marker is not this build's. Its entry must never
// run, so it ends the process if it does.
#include <cstdlib>

#include "services/printer/pdf_module.h"

extern "C" __attribute__((visibility("default"))) const char quillaby_pdf_module_marker[] =
    "quillaby 0.99 0123456789abcdef";

extern "C" __attribute__((visibility("default"))) const quillaby::PdfModule* quillaby_pdf_module() {
  std::abort();
}
