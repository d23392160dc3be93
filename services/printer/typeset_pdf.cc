/*
 * Carries a typeset job from the font check to a finished PDF. A Cairo surface streams its bytes
 * through WriteToSink to the caller's sink while the chosen layout draws on it. A layout's failure
 * is returned ahead of a write error, and a write error ahead of Cairo's own status.
 */
#include "services/printer/typeset_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "services/printer/typeset_cookbook.h"
#include "services/printer/typeset_sheets.h"
#include "services/printer/typeset_text.h"

namespace quillaby {
namespace {

struct Output {
  ByteSink* sink;
  int error = 0;  // the first failed write's
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  Output* output = static_cast<Output*>(closure);
  // Once a write has failed the sink gets nothing more, and the first error code stays.
  if (output->error == 0) {
    output->error =
        output->sink->Write(std::string_view(reinterpret_cast<const char*>(data), length));
  }
  return output->error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

Status TypesetPdf(const TypesetJob& job, ByteSink& out) {
  if (Status s = CheckTypesetFaces(); !s.ok()) return s;
  Output output{&out};
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(WriteToSink, &output, job.paper.width, job.paper.height);
  cairo_t* cr = cairo_create(surface);
  Status drawn;
  {
    // The block ends the TextSetter, which holds the bare cr pointer, before cr is destroyed.
    const TextSetter text(cr);
    switch (job.layout) {
      case TypesetLayout::kCard:
        drawn = DrawCards(job, text);
        break;
      case TypesetLayout::kPage:
        drawn = DrawPages(job, text);
        break;
      case TypesetLayout::kCookbook:
        drawn = DrawCookbook(job, text, surface);
        break;
    }
  }
  const cairo_status_t cairo_drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes out what Cairo still holds, so output.error and the surface's status are
  // final only after it.
  cairo_surface_finish(surface);
  const cairo_status_t written = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (!drawn.ok()) return drawn;
  if (output.error != 0) return Status::Dos(DosCodeFromErrno(output.error), "PDF");
  if (cairo_drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) {
    return Status::Dos(kDosWriteFault, "PDF");
  }
  return Status();
}

}  // namespace quillaby
