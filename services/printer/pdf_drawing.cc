#include "services/printer/pdf_drawing.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <vector>

#include "services/base/cp437.h"
#include "services/printer/sheet_fit.h"

namespace quillaby {
namespace {

// How much letter quality thickens the strokes, as a share of the line pitch.
constexpr double kLetterQualityStroke = 0.03;

struct CairoDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
  void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, CairoDeleter>;

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  ByteSink* out = static_cast<ByteSink*>(closure);
  return out->Write(std::string_view(reinterpret_cast<const char*>(data), length)) == 0
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
}

// The installed DejaVu Sans Mono; fontconfig would otherwise hand over any
// monospaced font, whose glyphs may miss code page 437 characters.
Owned<cairo_font_face_t> PrinterFontFace() {
  Owned<FcPattern> wanted(FcNameParse(reinterpret_cast<const FcChar8*>(kPrinterFont)));
  if (!wanted) return nullptr;
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  Owned<FcPattern> found(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* family = nullptr;
  if (!found || FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string(reinterpret_cast<const char*>(family)) != kPrinterFont) {
    return nullptr;
  }
  Owned<cairo_font_face_t> face(cairo_ft_font_face_create_for_pattern(found.get()));
  if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return face;
}

// Draws the sheets of a document, each on the page being made.
class PageDrawer {
 public:
  PageDrawer(cairo_t* cr, cairo_font_face_t* face, const Paper& paper)
      : cr_(cr), face_(face), paper_(paper) {
    cairo_set_font_face(cr_, face_);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    // The font's own advance and line box at size 1, to scale into a cell.
    cairo_set_font_size(cr_, 1);
    cairo_text_extents_t m;
    cairo_text_extents(cr_, "M", &m);
    em_advance_ = m.x_advance;
    cairo_font_extents_t font;
    cairo_font_extents(cr_, &font);
    ascent_share_ = font.ascent / (font.ascent + font.descent);
  }

  // The runs of one line that share a cell size and quality, struck one
  // after another, are drawn as one.
  void Draw(const Sheet& sheet) {
    scale_ = FitScale(sheet, paper_);
    size_t start = 0;
    while (start < sheet.runs.size()) {
      size_t end = start + 1;
      while (end < sheet.runs.size() && SameCells(sheet.runs[start], sheet.runs[end])) ++end;
      DrawRuns(sheet, start, end);
      start = end;
    }
  }

 private:
  static bool SameCells(const PrintedRun& a, const PrintedRun& b) {
    return a.y == b.y && a.advance == b.advance && a.line_pitch == b.line_pitch &&
           a.letter_quality == b.letter_quality;
  }

  void DrawRuns(const Sheet& sheet, size_t start, size_t end) {
    const PrintedRun& first = sheet.runs[start];
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, scale_ * first.advance / em_advance_,
                            scale_ * first.line_pitch);
    cairo_set_font_matrix(cr_, &matrix);
    std::string utf8;
    std::vector<double> xs;  // the left edge of each character's cell
    for (size_t r = start; r < end; ++r) {
      const PrintedRun& run = sheet.runs[r];
      const std::string_view bytes = sheet.BytesOf(run);
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == ' ') continue;
        cp437::AppendUtf8(cp437::ToUnicode(static_cast<uint8_t>(bytes[i])), utf8);
        xs.push_back(run.x + static_cast<double>(i) * run.advance);
      }
    }
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr_);
    cairo_glyph_t* glyphs = nullptr;
    int glyph_count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int cluster_count = 0;
    cairo_text_cluster_flags_t flags;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &glyph_count, &clusters, &cluster_count,
                                         &flags) != CAIRO_STATUS_SUCCESS) {
      return;
    }
    if (glyph_count == static_cast<int>(xs.size())) {
      const double baseline = paper_.top + scale_ * (first.y + first.line_pitch * ascent_share_);
      for (int i = 0; i < glyph_count; ++i) {
        glyphs[i].x = paper_.left + scale_ * xs[i];
        glyphs[i].y = baseline;
      }
      cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyph_count,
                             clusters, cluster_count, flags);
      if (first.letter_quality) {
        // The second pass of the head: the outlines stroked as a drawing,
        // so the text layer still holds each character once.
        cairo_glyph_path(cr_, glyphs, glyph_count);
        cairo_set_line_width(cr_, scale_ * first.line_pitch * kLetterQualityStroke);
        cairo_stroke(cr_);
      }
    }
    cairo_glyph_free(glyphs);
    cairo_text_cluster_free(clusters);
  }

  cairo_t* cr_;
  cairo_font_face_t* face_;
  const Paper& paper_;
  double em_advance_ = 0.6;
  double ascent_share_ = 0.8;
  double scale_ = 1;  // the sheet's, to fit the paper
};

// The document: Cairo writes each page to the sink when it is shown.
class PdfDocument : public SheetWriter {
 public:
  PdfDocument(Owned<cairo_font_face_t> face, const Paper& paper, ByteSink& out)
      : face_(std::move(face)),
        paper_(paper),
        surface_(
            cairo_pdf_surface_create_for_stream(WriteToSink, &out, paper_.width, paper_.height)),
        cr_(cairo_create(surface_.get())) {
    cairo_set_source_rgb(cr_.get(), 0, 0, 0);
    drawer_ = std::make_unique<PageDrawer>(cr_.get(), face_.get(), paper_);
  }

  Status WriteSheet(const Sheet& sheet) override {
    if (!cr_) return Failed();
    drawer_->Draw(sheet);
    cairo_show_page(cr_.get());
    return cairo_status(cr_.get()) == CAIRO_STATUS_SUCCESS ? Status() : Failed();
  }

  Status Finish() override {
    if (!cr_) return Failed();
    const cairo_status_t drawn = cairo_status(cr_.get());
    drawer_.reset();
    cr_.reset();
    cairo_surface_finish(surface_.get());
    if (drawn != CAIRO_STATUS_SUCCESS ||
        cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
      return Failed();
    }
    return Status();
  }

 private:
  static Status Failed() { return Status::Dos(kDosWriteFault, "PDF"); }

  Owned<cairo_font_face_t> face_;
  Paper paper_;
  Owned<cairo_surface_t> surface_;
  Owned<cairo_t> cr_;
  std::unique_ptr<PageDrawer> drawer_;
};

}  // namespace

Status OpenPdfDrawing(const Paper& paper, ByteSink& out, std::unique_ptr<SheetWriter>* writer) {
  Owned<cairo_font_face_t> face = PrinterFontFace();
  if (!face) return Status::Dos(kDosFileNotFound, std::string("font ") + kPrinterFont);
  *writer = std::make_unique<PdfDocument>(std::move(face), paper, out);
  return Status();
}

}  // namespace quillaby
