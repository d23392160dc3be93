#include "services/printer/pdf_drawing.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <vector>

#include "services/base/cp437.h"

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

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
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

// Draws the characters of one line that share a cell size as one run.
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

  void Draw(const std::vector<PrintedChar>& chars) {
    size_t start = 0;
    while (start < chars.size()) {
      size_t end = start + 1;
      while (end < chars.size() && SameRun(chars[start], chars[end])) ++end;
      DrawRun(chars, start, end);
      start = end;
    }
  }

 private:
  static bool SameRun(const PrintedChar& a, const PrintedChar& b) {
    return a.y == b.y && a.advance == b.advance && a.line_pitch == b.line_pitch &&
           a.letter_quality == b.letter_quality;
  }

  void DrawRun(const std::vector<PrintedChar>& chars, size_t start, size_t end) {
    const PrintedChar& first = chars[start];
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, first.advance / em_advance_, first.line_pitch);
    cairo_set_font_matrix(cr_, &matrix);
    std::string utf8;
    for (size_t i = start; i < end; ++i) cp437::AppendUtf8(cp437::ToUnicode(chars[i].byte), utf8);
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
    if (glyph_count == static_cast<int>(end - start)) {
      const double baseline = paper_.top + first.y + first.line_pitch * ascent_share_;
      for (int i = 0; i < glyph_count; ++i) {
        glyphs[i].x = paper_.left + chars[start + i].x;
        glyphs[i].y = baseline;
      }
      cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyph_count,
                             clusters, cluster_count, flags);
      if (first.letter_quality) {
        // The second pass of the head: the outlines stroked as a drawing,
        // so the text layer still holds each character once.
        cairo_glyph_path(cr_, glyphs, glyph_count);
        cairo_set_line_width(cr_, first.line_pitch * kLetterQualityStroke);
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
};

}  // namespace

Status DrawPdf(const PrintedJob& job, const Paper& paper, std::string* pdf) {
  Owned<cairo_font_face_t> face = PrinterFontFace();
  if (!face) return Status::Dos(kDosFileNotFound, std::string("font ") + kPrinterFont);
  std::string out;
  Owned<cairo_surface_t> surface(
      cairo_pdf_surface_create_for_stream(AppendToString, &out, paper.width, paper.height));
  Owned<cairo_t> cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  PageDrawer drawer(cr.get(), face.get(), paper);
  for (const Sheet& sheet : job.sheets) {
    drawer.Draw(sheet.chars);
    cairo_show_page(cr.get());
  }
  const cairo_status_t drawn = cairo_status(cr.get());
  cr.reset();
  cairo_surface_finish(surface.get());
  if (drawn != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return Status::Dos(kDosWriteFault, "PDF");
  }
  *pdf = std::move(out);
  return Status();
}

}  // namespace quillaby
