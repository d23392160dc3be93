/*
 * Finds a PDF module on disk, checks that it belongs to this program and hands back its table of
 * functions. LoadPdfModule forms a path in each directory in turn and gives it to OpenModule,
 * which returns the module's own PdfModule or says what is wrong; those texts are joined into the
 * failure message. No pointer is remembered here, so a caller that wants to load only once keeps
 * it itself.
 */
#include "services/printer/pdf_module.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/process_paths.h"
#include "services/base/path_text.h"

namespace quillaby {
namespace {

// The module at `path` when it loads, has the entry point, is of this build
// and has the function of `kind`; else nullptr, with what is wrong in
// `problem`.
const PdfModule* OpenModule(const std::string& path, PdfModuleKind kind, std::string* problem) {
  // RTLD_NOW resolves the module's functions at load, so a missing symbol fails here with a
  // message and not in the middle of a later call. RTLD_LOCAL keeps its symbols out of the lookup
  // for libraries loaded afterwards.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    *problem = dlerror();
    return nullptr;
  }
  // The marker first: nothing of a module of another build runs.
  const auto* marker = static_cast<const char*>(dlsym(handle, kPdfModuleMarkerSymbol));
  const auto entry = reinterpret_cast<PdfModuleEntry>(dlsym(handle, kPdfModuleEntry));
  const PdfModule* module = nullptr;
  // The order matters: the entry is called only once the exported marker matches, and the function
  // pointers are read only once the marker inside the table matches too.
  if (marker == nullptr || std::strcmp(marker, PdfModuleMarker()) != 0) {
    *problem = path + ": built for " + (marker != nullptr ? marker : "another build") + ", not " +
               PdfModuleMarker();
  } else if (entry == nullptr) {
    *problem = path + ": no entry point " + kPdfModuleEntry;
  } else if ((module = entry()) == nullptr || module->marker == nullptr ||
             std::strcmp(module->marker, PdfModuleMarker()) != 0) {
    *problem = path + ": built for another build, not " + std::string(PdfModuleMarker());
  } else if ((kind == PdfModuleKind::kDrawing ? module->open_pdf == nullptr
                                              : module->typeset_pdf == nullptr)) {
    *problem =
        path + (kind == PdfModuleKind::kDrawing ? ": draws no sheets" : ": typesets nothing");
  } else {
    // The handle stays open on purpose: the table and its functions live inside the module, and
    // closing it could unmap them.
    return module;
  }
  // `problem` holds copies by now, so the module's marker text may go away with it.
  dlclose(handle);
  return nullptr;
}

}  // namespace

const char* PdfModuleMarker() { return QUILLABY_PDF_MODULE_MARKER; }

std::vector<std::string> PdfModuleDirectories() {
  const std::string program = ExecutablePath();
  if (program.empty()) return {};
  const std::string directory = DirectoryOfPath(program);
  return {directory, NormalPath(JoinPath(directory, QUILLABY_PDF_MODULE_INSTALLED))};
}

Status LoadPdfModule(const std::vector<std::string>& directories, PdfModuleKind kind,
                     const PdfModule** module) {
  const char* file = kind == PdfModuleKind::kDrawing ? kPdfModuleFile : kTypesetModuleFile;
  std::string problems;
  for (const std::string& directory : directories) {
    std::string problem;
    if (const PdfModule* found = OpenModule(JoinPath(directory, file), kind, &problem)) {
      *module = found;
      return Status();
    }
    // Two failing directories give "first; second". When a later directory succeeds, the problems
    // gathered so far are dropped.
    problems += (problems.empty() ? "" : "; ") + problem;
  }
  if (problems.empty()) problems = "nowhere to look: the program's own path is unknown";
  return Status::Dos(kDosFileNotFound, "PDF module " + problems);
}

}  // namespace quillaby
