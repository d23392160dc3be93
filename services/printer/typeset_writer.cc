/*
 * Loads the typesetting module on the first call, under a lock held only for the loading, and
 * passes the job to it through a pointer kept for later calls.
 */
#include "services/printer/typeset_writer.h"

#include <mutex>

#include "services/printer/pdf_module.h"

namespace quillaby {

Status WriteTypesetPdf(const TypesetJob& job, ByteSink& out) {
  static std::mutex loading;
  static const PdfModule* module = nullptr;
  {
    std::lock_guard<std::mutex> lock(loading);
    if (module == nullptr) {
      if (Status s = LoadPdfModule(PdfModuleDirectories(), PdfModuleKind::kTypesetting, &module);
          !s.ok())
        return s;
    }
  }
  return module->typeset_pdf(job, out);
}

}  // namespace quillaby
