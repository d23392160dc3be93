#include "services/printer/pdf_writer.h"

#include <mutex>

#include "services/printer/pdf_module.h"

namespace quillaby {

Status WritePdf(const PrintedJob& job, const Paper& paper, std::string* pdf) {
  static std::mutex loading;
  static const PdfModule* module = nullptr;
  {
    std::lock_guard<std::mutex> lock(loading);
    if (module == nullptr) {
      if (Status s = LoadPdfModule(PdfModuleDirectories(), &module); !s.ok()) return s;
    }
  }
  return module->draw_pdf(job, paper, pdf);
}

}  // namespace quillaby
