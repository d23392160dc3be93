// A recipe set in a box: a card, or a page less its footer. The title in
// bold with the recipe number in the top right corner, the code and
// categories, the author, a rule, the ingredients (in two columns when there
// are more than the style keeps in one) with their amounts right-aligned in
// a column of their own, then the instructions as paragraphs.
//
// The type is the largest size, from the style's down to its floor in
// half points, at which the recipe fits in one box. A recipe that does not
// fit at the floor runs on into further boxes: each repeats the title with
// "(continued)", and each but the last says so at its foot. Ingredient rows
// and lines of a paragraph are never split; a word is never broken.
//
// Part of the typesetting module (pdf_module.h) only.
#ifndef QUILLABY_SERVICES_PRINTER_TYPESET_RECIPE_H_
#define QUILLABY_SERVICES_PRINTER_TYPESET_RECIPE_H_

#include <string>
#include <vector>

#include "services/printer/typeset_job.h"
#include "services/printer/typeset_text.h"

namespace quillaby {

struct RecipeStyle {
  double size = 11;  // the body type at its largest, points
  double floor = 7;  // the smallest body type
  double margin = 14;
  double title_scale = 1.3;
  size_t one_column_up_to = 4;  // ingredients
  std::string continued = "continued on the next card";
};

class RecipeSetting {
 public:
  RecipeSetting(const TextSetter& text, const TypesetRecipe& recipe, const RecipeStyle& style,
                double width, double height);
  RecipeSetting(const RecipeSetting&) = delete;
  RecipeSetting& operator=(const RecipeSetting&) = delete;

  int boxes() const { return static_cast<int>(parts_.size()); }
  double size() const { return size_ * scale_; }

  // Draws box `box` (0 to boxes() - 1) with its top left at (x, y).
  void Draw(int box, double x, double y) const;

 private:
  struct Placed {
    PangoLayout* layout;
    int first_line = 0;
    int end_line = -1;  // -1: the whole layout
    double x = 0;
    double y = 0;  // from the top of the body
  };
  using Part = std::vector<Placed>;

  void Set(double type_size);
  // The body split into boxes with `available` points of height each.
  std::vector<Part> Paginate(double available) const;

  const TextSetter& text_;
  const TypesetRecipe& recipe_;
  RecipeStyle style_;
  double width_;
  double height_;
  double size_ = 0;   // the nominal size the text is set in
  double scale_ = 1;  // from it to the type size
  // The box and its margin at the nominal size.
  double box_width_ = 0;
  double box_height_ = 0;
  double margin_ = 0;

  Layout title_, continued_title_, number_, meta_, author_, footer_;
  struct Row {
    Layout amount;
    Layout text;
    double height = 0;
  };
  std::vector<Row> rows_;
  bool two_columns_ = false;
  double column_width_ = 0;
  double amount_width_ = 0;
  std::vector<Layout> paragraphs_;
  double header_height_ = 0;
  std::vector<Part> parts_;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TYPESET_RECIPE_H_
