// The text of the typeset layouts: DejaVu Serif and DejaVu Sans, found
// through fontconfig, set by Pango on the page's Cairo context. Pango breaks
// lines at word boundaries (a word longer than the line is the only thing
// ever broken inside) and takes a glyph a face lacks from another installed
// face, so every code page 437 character is drawn.
//
// Part of the typesetting module (pdf_module.h) only.
#ifndef QUILLABY_SERVICES_PRINTER_TYPESET_TEXT_H_
#define QUILLABY_SERVICES_PRINTER_TYPESET_TEXT_H_

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string_view>
#include <vector>

#include "services/base/status.h"

namespace quillaby {

inline constexpr char kTypesetSerif[] = "DejaVu Serif";
inline constexpr char kTypesetSans[] = "DejaVu Sans";

// Fails with DOS error 2 and "font " and the face's name when fontconfig
// has no face of that family, rather than setting the text in another.
Status CheckTypesetFaces();

enum class Face { kSerif, kSerifBold, kSerifItalic, kSans, kSansBold };

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
using Layout = std::unique_ptr<PangoLayout, GObjectUnref>;

// Makes Pango layouts for one Cairo context and draws them on it.
class TextSetter {
 public:
  explicit TextSetter(cairo_t* cr);
  TextSetter(const TextSetter&) = delete;
  TextSetter& operator=(const TextSetter&) = delete;

  // `text` in `face` at `size` points; wrapped at word boundaries to
  // `width` points, or one line cut with an ellipsis when `one_line`, or
  // unwrapped when `width` is 0.
  Layout Set(std::string_view text, Face face, double size, double width = 0,
             bool one_line = false) const;

  // Logical extents, in points.
  static double Width(PangoLayout* layout);
  static double Height(PangoLayout* layout);

  // Draws `layout` with its top left at (x, y).
  void Draw(PangoLayout* layout, double x, double y) const;
  // Draws lines [first, end) of `layout`, the top of line `first` at (x, y).
  void DrawLines(PangoLayout* layout, int first, int end, double x, double y) const;

  cairo_t* cr() const { return cr_; }

 private:
  struct ContextUnref {
    void operator()(PangoContext* context) const { g_object_unref(context); }
  };
  cairo_t* cr_;
  std::unique_ptr<PangoContext, ContextUnref> context_;
};

// The top of each line of `layout` and its bottom, in points from the
// layout's top: line i spans [tops[i], tops[i + 1]).
std::vector<double> LineTops(PangoLayout* layout);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TYPESET_TEXT_H_
