#include "services/printer/pdf_drawing.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "services/base/cp437.h"
#include "services/printer/glyph_table.h"
#include "services/printer/sheet_fit.h"

namespace quillaby {
namespace {

// How much letter quality thickens the strokes, as a share of the line pitch.
constexpr double kLetterQualityStroke = 0.03;

// Cairo frees most of a page's memory once the page is written, at the top
// of the heap. Trimmed at glibc's default (128 KB), that memory went back to
// the system and was faulted in again for the next page: 75,000 page faults
// in a job of 3,171 sheets, 750 with up to this much freed heap kept.
constexpr int kKeptFreeHeap = 4 << 20;

struct CairoDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* c) const { cairo_destroy(c); }
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
  void operator()(cairo_scaled_font_t* f) const { cairo_scaled_font_destroy(f); }
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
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

// Where the font package the program depends on (Debian's fonts-dejavu-core)
// puts the font. Opened there, it spares fontconfig the reading of its whole
// configuration, which takes longer than drawing a short job.
constexpr char kPrinterFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The font in the file at `path` when it opens and is DejaVu Sans Mono.
Owned<cairo_font_face_t> PrinterFontInFile(const char* path) {
  Owned<FcPattern> pattern(FcPatternCreate());
  if (!pattern ||
      !FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(path)) ||
      !FcPatternAddInteger(pattern.get(), FC_INDEX, 0)) {
    return nullptr;
  }
  Owned<cairo_font_face_t> face(cairo_ft_font_face_create_for_pattern(pattern.get()));
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  Owned<cairo_font_options_t> options(cairo_font_options_create());
  Owned<cairo_scaled_font_t> font(
      cairo_scaled_font_create(face.get(), &identity, &identity, options.get()));
  const FT_Face opened = cairo_ft_scaled_font_lock_face(font.get());
  const bool wanted = opened != nullptr && opened->family_name != nullptr &&
                      std::string(opened->family_name) == kPrinterFont;
  if (opened != nullptr) cairo_ft_scaled_font_unlock_face(font.get());
  return wanted ? std::move(face) : nullptr;
}

// The installed DejaVu Sans Mono; fontconfig would otherwise hand over any
// monospaced font, whose glyphs may miss code page 437 characters.
Owned<cairo_font_face_t> PrinterFontFace() {
  if (Owned<cairo_font_face_t> face = PrinterFontInFile(kPrinterFontFile)) return face;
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
      : cr_(cr),
        face_(face),
        paper_(paper),
        options_(cairo_font_options_create()),
        glyphs_by_byte_(
            [this](char32_t character, unsigned long* glyph) { return LookUp(character, glyph); }) {
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    // The font's own advance and line box at size 1, to scale into a cell.
    unit_font_ = Font(1, 1);
    cairo_text_extents_t m;
    cairo_scaled_font_text_extents(unit_font_, "M", &m);
    em_advance_ = m.x_advance;
    cairo_font_extents_t font;
    cairo_scaled_font_extents(unit_font_, &font);
    ascent_share_ = font.ascent / (font.ascent + font.descent);
  }
  ~PageDrawer() {
    for (const SizedFont& font : fonts_) cairo_scaled_font_destroy(font.font);
    cairo_font_options_destroy(options_);
  }
  PageDrawer(const PageDrawer&) = delete;
  PageDrawer& operator=(const PageDrawer&) = delete;

  // The runs that share a cell size and quality, struck one after another,
  // are drawn as one: Cairo's cost is per call as well as per glyph, and
  // each glyph carries its own place. Fails when a character has no glyph
  // (the others are drawn).
  Status Draw(const Sheet& sheet) {
    scale_ = FitScale(sheet, paper_);
    missing_ = false;
    size_t start = 0;
    while (start < sheet.runs.size()) {
      size_t end = start + 1;
      while (end < sheet.runs.size() && SameCells(sheet.runs[start], sheet.runs[end])) ++end;
      DrawRuns(sheet, start, end);
      start = end;
    }
    if (!missing_) return Status();
    char byte[8];
    std::snprintf(byte, sizeof byte, "%02X", missing_byte_);
    return Status::Dos(kDosWriteFault,
                       std::string("PDF: no glyph in ") + kPrinterFont + " for byte " + byte);
  }

 private:
  struct SizedFont {
    double x_scale;
    double y_scale;
    cairo_scaled_font_t* font;
  };

  // Letter-quality runs stay one line to a call: each line's outlines are
  // stroked as one path, and a path over several lines would shade
  // differently where strokes overlap.
  static bool SameCells(const PrintedRun& a, const PrintedRun& b) {
    return a.advance == b.advance && a.line_pitch == b.line_pitch &&
           a.letter_quality == b.letter_quality && (!a.letter_quality || a.y == b.y);
  }

  // The font scaled to a cell, made once for each cell size.
  cairo_scaled_font_t* Font(double x_scale, double y_scale) {
    for (const SizedFont& font : fonts_) {
      if (font.x_scale == x_scale && font.y_scale == y_scale) return font.font;
    }
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, x_scale, y_scale);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    fonts_.push_back(
        {x_scale, y_scale, cairo_scaled_font_create(face_, &matrix, &identity, options_)});
    return fonts_.back().font;
  }

  bool LookUp(char32_t character, unsigned long* glyph) {
    std::string utf8;
    cp437::AppendUtf8(character, utf8);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const bool found = cairo_scaled_font_text_to_glyphs(
                           unit_font_, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                           &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
                       count == 1;
    if (found) *glyph = glyphs[0].index;
    cairo_glyph_free(glyphs);
    return found;
  }

  // The glyphs go without their text: the text layer takes each glyph's
  // character from the font's own map, which gives every code page 437
  // character back, and text handed along would cost Cairo a comparison
  // per glyph.
  void DrawRuns(const Sheet& sheet, size_t start, size_t end) {
    glyphs_.clear();
    for (size_t r = start; r < end; ++r) {
      const PrintedRun& run = sheet.runs[r];
      const std::string_view bytes = sheet.BytesOf(run);
      const double baseline = paper_.top + scale_ * (run.y + run.line_pitch * ascent_share_);
      for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t byte = static_cast<uint8_t>(bytes[i]);
        unsigned long glyph = 0;
        // A lone blank between two characters (a run neither starts nor
        // ends with one) goes with them as the font's blank: Cairo writes
        // it into the text as one byte, where a gap costs it a number.
        if (byte == ' ' && (bytes[i - 1] == ' ' || bytes[i + 1] == ' ')) continue;
        if (!glyphs_by_byte_.Find(byte, &glyph)) {
          missing_ = true;
          missing_byte_ = byte;
          continue;
        }
        glyphs_.push_back({glyph,
                           paper_.left + scale_ * (run.x + static_cast<double>(i) * run.advance),
                           baseline});
      }
    }
    if (glyphs_.empty()) return;
    const PrintedRun& first = sheet.runs[start];
    cairo_set_scaled_font(cr_,
                          Font(scale_ * first.advance / em_advance_, scale_ * first.line_pitch));
    const int count = static_cast<int>(glyphs_.size());
    cairo_show_glyphs(cr_, glyphs_.data(), count);
    if (first.letter_quality) {
      // The second pass of the head: the outlines stroked as a drawing,
      // so the text layer still holds each character once.
      cairo_glyph_path(cr_, glyphs_.data(), count);
      cairo_set_line_width(cr_, scale_ * first.line_pitch * kLetterQualityStroke);
      cairo_stroke(cr_);
    }
  }

  cairo_t* cr_;
  cairo_font_face_t* face_;
  const Paper& paper_;
  cairo_font_options_t* options_;
  std::vector<SizedFont> fonts_;
  cairo_scaled_font_t* unit_font_ = nullptr;
  GlyphTable glyphs_by_byte_;
  double em_advance_ = 0.6;
  double ascent_share_ = 0.8;
  double scale_ = 1;  // the sheet's, to fit the paper
  bool missing_ = false;
  uint8_t missing_byte_ = 0;
  std::vector<cairo_glyph_t> glyphs_;  // kept between calls for its room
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
    if (Status s = drawer_->Draw(sheet); !s.ok()) return s;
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
  mallopt(M_TRIM_THRESHOLD, kKeptFreeHeap);
  Owned<cairo_font_face_t> face = PrinterFontFace();
  if (!face) return Status::Dos(kDosFileNotFound, std::string("font ") + kPrinterFont);
  *writer = std::make_unique<PdfDocument>(std::move(face), paper, out);
  return Status();
}

}  // namespace quillaby
