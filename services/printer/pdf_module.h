// The PDF modules: the PDF drawing (pdf_drawing.h) and the typesetting
// (typeset_pdf.h), each built as a shared object of its own, quillaby-pdf.so
// and quillaby-typeset.so, which the program loads the first time it needs
// one, so that Cairo, fontconfig and the libraries under them are not loaded
// at every start, and Pango's (many, and slow to load) only by a program that
// typesets. Each module exports its marker, a string saying which build of
// the program it belongs to (kPdfModuleMarkerSymbol), and one entry point,
// kPdfModuleEntry, that returns its PdfModule. The marker is read first: a
// module of another build is refused before any of its code runs, since its
// entry and the types it shares with the program may have changed.
#ifndef QUILLABY_SERVICES_PRINTER_PDF_MODULE_H_
#define QUILLABY_SERVICES_PRINTER_PDF_MODULE_H_

#include <memory>
#include <string>
#include <vector>

#include "services/base/status.h"
#include "services/printer/paper.h"
#include "services/printer/sheet_writer.h"
#include "services/printer/typeset_job.h"

namespace quillaby {

struct PdfModule {
  const char* marker;  // always the first member, in every build
  // The drawing module's; null in the typesetting module.
  Status (*open_pdf)(const Paper& paper, ByteSink& out, std::unique_ptr<SheetWriter>* writer);
  // The typesetting module's; null in the drawing module.
  Status (*typeset_pdf)(const TypesetJob& job, ByteSink& out);
};

enum class PdfModuleKind { kDrawing, kTypesetting };
inline constexpr char kPdfModuleFile[] = "quillaby-pdf.so";          // the drawing
inline constexpr char kTypesetModuleFile[] = "quillaby-typeset.so";  // the typesetting
inline constexpr char kPdfModuleMarkerSymbol[] = "quillaby_pdf_module_marker";
inline constexpr char kPdfModuleEntry[] = "quillaby_pdf_module";
using PdfModuleEntry = const PdfModule* (*)();

// The marker of this build: its version and a digest of the headers whose
// types cross into the module.
const char* PdfModuleMarker();

// Where the program looks for its module, in this order: the directory of
// the running program (in a build tree the module is built beside it), then
// the module directory of the install prefix the program runs from. Both
// come from /proc/self/exe, never from the working directory or the
// environment; the list is empty when /proc/self/exe cannot be read.
std::vector<std::string> PdfModuleDirectories();

// Loads the module file of `kind` from the first of `directories` that holds
// a module of this build with the function of that kind, and sets `*module`;
// it stays loaded for the rest of the run. Fails with DOS error 2, "PDF
// module" and each directory's problem (the loader's message, or a missing
// entry point or function, or another build's marker).
Status LoadPdfModule(const std::vector<std::string>& directories, PdfModuleKind kind,
                     const PdfModule** module);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PDF_MODULE_H_
