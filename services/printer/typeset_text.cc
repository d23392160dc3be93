/*
 * Makes, measures and draws text with Pango, with sizes, widths and positions in PDF points
 * throughout. CheckTypesetFaces comes first, since fontconfig answers with another family when one
 * is missing. TextSetter then makes its layouts from one shared context, and LineTops and
 * DrawLines let a paragraph be divided between boxes by line number.
 */
#include "services/printer/typeset_text.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace quillaby {
namespace {

// Whether fontconfig's best match for `family` is that family itself, not
// the stand-in it gives for a family it does not have.
bool HasFamily(const char* family) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  if (wanted == nullptr) return false;
  // FcFontMatch expects a pattern that has been through both of these substitutions.
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcChar8* found_family = nullptr;
  // found_family points into the found pattern, so it is compared before that pattern is
  // destroyed.
  const bool same = found != nullptr &&
                    FcPatternGetString(found, FC_FAMILY, 0, &found_family) == FcResultMatch &&
                    std::string(reinterpret_cast<const char*>(found_family)) == family;
  if (found != nullptr) FcPatternDestroy(found);
  FcPatternDestroy(wanted);
  return same;
}

PangoFontDescription* Description(Face face, double size) {
  PangoFontDescription* description = pango_font_description_new();
  const bool sans = face == Face::kSans || face == Face::kSansBold;
  // The static variant keeps the pointer and makes no copy, which works because both names are
  // constants that last as long as the module.
  pango_font_description_set_family_static(description, sans ? kTypesetSans : kTypesetSerif);
  if (face == Face::kSerifBold || face == Face::kSansBold) {
    pango_font_description_set_weight(description, PANGO_WEIGHT_BOLD);
  }
  if (face == Face::kSerifItalic) pango_font_description_set_style(description, PANGO_STYLE_ITALIC);
  // Absolute sizes are in Pango units, 1024 to a point, so 8.5 points become 8704.
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  return description;
}

double Points(int pango_units) { return static_cast<double>(pango_units) / PANGO_SCALE; }

}  // namespace

Status CheckTypesetFaces() {
  for (const char* family : {kTypesetSerif, kTypesetSans}) {
    if (!HasFamily(family)) return Status::Dos(kDosFileNotFound, std::string("font ") + family);
  }
  return Status();
}

TextSetter::TextSetter(cairo_t* cr) : cr_(cr), context_(pango_cairo_create_context(cr)) {
  // Points are the PDF's own units; outlines unhinted, so a text measures
  // the same at every size and on every transformation.
  pango_cairo_context_set_resolution(context_.get(), 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context_.get(), options);
  cairo_font_options_destroy(options);
}

Layout TextSetter::Set(std::string_view text, Face face, double size, double width,
                       bool one_line) const {
  Layout layout(pango_layout_new(context_.get()));
  // The layout copies both the description and the text, so the description can be freed here and
  // callers may pass temporary strings.
  PangoFontDescription* description = Description(face, size);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  // A negative width counts as none, and the text is then left unwrapped.
  if (width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    if (one_line) {
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    } else {
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    }
  }
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  return layout;
}

double TextSetter::Width(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return Points(logical.width);
}

// The logical height covers a line's full ascent and descent whatever letters it holds, and an
// empty text still has the height of one line. That is why RecipeSetting checks for empty text
// before it adds a height.
double TextSetter::Height(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return Points(logical.height);
}

void TextSetter::Draw(PangoLayout* layout, double x, double y) const {
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, layout);
}

void TextSetter::DrawLines(PangoLayout* layout, int first, int end, double x, double y) const {
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  double top = 0;
  // The iterator only moves forward, so lines before `first` are stepped over undrawn.
  for (int i = 0; i < end; ++i) {
    if (i == first) {
      int y0 = 0;
      int y1 = 0;
      pango_layout_iter_get_line_yrange(iter, &y0, &y1);
      top = Points(y0);
    }
    if (i >= first) {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      // Pango draws a line from its baseline, not its top. If the first line drawn begins at 42 in
      // the layout and has its baseline at 53, it goes to y + 11.
      cairo_move_to(cr_, x + Points(logical.x),
                    y + Points(pango_layout_iter_get_baseline(iter)) - top);
      pango_cairo_show_layout_line(cr_, pango_layout_iter_get_line_readonly(iter));
    }
    // An `end` beyond the last line simply stops here.
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
}

std::vector<double> LineTops(PangoLayout* layout) {
  std::vector<double> tops;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int y0 = 0;
  int y1 = 0;
  do {
    pango_layout_iter_get_line_yrange(iter, &y0, &y1);
    tops.push_back(Points(y0));
  } while (pango_layout_iter_next_line(iter));
  // After the loop y1 is the bottom of the last line. Three lines of 14 points give 0, 14, 28, 42,
  // one entry more than there are lines, which is why Paginate subtracts one.
  tops.push_back(Points(y1));
  pango_layout_iter_free(iter);
  return tops;
}

}  // namespace quillaby
