/*
 * Fits one recipe into boxes of a given size. The constructor tries type sizes downward: Set lays
 * out the header, ingredient rows and paragraphs, Paginate places the body, and the first size
 * that needs a single box is kept. Draw paints from the stored placements, which point into the
 * layouts of the latest Set, so a new Set needs a new Paginate before drawing. The text setter and
 * the recipe are held by reference and must outlive the object.
 */
#include "services/printer/typeset_recipe.h"

#include <algorithm>

namespace quillaby {
namespace {

constexpr double kStep = 0.5;  // points between the sizes tried
constexpr double kNominalSize = 10;
constexpr double kGrey = 0.35;
constexpr double kRuleGrey = 0.6;

// Empty parts are skipped and the dot goes only between two parts, so a missing category leaves no
// stray separator. An empty result tells Set and Draw to give the line no height.
std::string MetaLine(const TypesetRecipe& recipe) {
  std::string line;
  for (const std::string* part : {&recipe.code, &recipe.category, &recipe.sub_category}) {
    if (part->empty()) continue;
    if (!line.empty()) line += "  \u00b7  ";
    line += *part;
  }
  return line;
}

}  // namespace

RecipeSetting::RecipeSetting(const TextSetter& text, const TypesetRecipe& recipe,
                             const RecipeStyle& style, double width, double height)
    : text_(text), recipe_(recipe), style_(style), width_(width), height_(height) {
  // The half step of slack keeps the floor itself among the sizes tried: from 11 with a floor of 7
  // the loop runs 11, 10.5 and so on to 7, then ends at 6.5, which is not above 6.75.
  for (double size = style_.size; size > style_.floor - kStep / 2; size -= kStep) {
    Set(size);
    parts_ = Paginate(box_height_ - 2 * margin_ - header_height_);
    if (parts_.size() == 1) return;
  }
  // At the floor and still too long: boxes with room for the footer.
  parts_ = Paginate(box_height_ - 2 * margin_ - header_height_ - TextSetter::Height(footer_.get()));
}

void RecipeSetting::Set(double type_size) {
  // Set at the nominal size in a box scaled to match, and drawn scaled:
  // the same text at another size, with the fonts of one size only.
  scale_ = type_size / kNominalSize;
  // Smaller type shows up as a larger box. At 7 points the scale is 0.7, so a card 432 points wide
  // is laid out about 617 wide.
  box_width_ = width_ / scale_;
  box_height_ = height_ / scale_;
  margin_ = style_.margin / scale_;
  const double size = kNominalSize;
  size_ = size;
  const double inner = box_width_ - 2 * margin_;
  number_ = recipe_.number > 0
                ? text_.Set("No. " + std::to_string(recipe_.number), Face::kSans, size * 0.85)
                : text_.Set("", Face::kSans, size * 0.85);
  // The title wraps short of the number, with one type size between them, so a long name cannot
  // run into the top right corner.
  const double title_width = inner - TextSetter::Width(number_.get()) - size;
  const std::string name = recipe_.name.empty() ? std::string("(no name)") : recipe_.name;
  title_ = text_.Set(name, Face::kSerifBold, size * style_.title_scale, title_width);
  continued_title_ =
      text_.Set(name + " (continued)", Face::kSerifBold, size * style_.title_scale, title_width);
  meta_ = text_.Set(MetaLine(recipe_), Face::kSans, size * 0.85, inner);
  author_ = text_.Set(recipe_.author, Face::kSerifItalic, size * 0.9, inner);
  footer_ = text_.Set(style_.continued, Face::kSerifItalic, size * 0.85);
  // The taller of the two titles counts, so that the body has the same height in the first box and
  // in those that continue it. Draw steps down by the same amounts, so a change to this sum must
  // be made there too.
  header_height_ =
      std::max(TextSetter::Height(title_.get()), TextSetter::Height(continued_title_.get())) +
      size * 0.2;
  if (!MetaLine(recipe_).empty()) header_height_ += TextSetter::Height(meta_.get());
  if (!recipe_.author.empty()) header_height_ += TextSetter::Height(author_.get());
  header_height_ += size * 0.8;  // the rule and the space around it

  rows_.clear();
  two_columns_ = recipe_.ingredients.size() > style_.one_column_up_to;
  const double gutter = size * 1.5;
  column_width_ = two_columns_ ? (inner - gutter) / 2 : inner;
  amount_width_ = 0;
  // Amounts are set first and unwrapped, because the widest of them decides how much width is left
  // for the texts wrapped in the second pass.
  for (const TypesetIngredient& ingredient : recipe_.ingredients) {
    Row row;
    row.amount = text_.Set(ingredient.amount, Face::kSerif, size);
    amount_width_ = std::max(amount_width_, TextSetter::Width(row.amount.get()));
    rows_.push_back(std::move(row));
  }
  // With no amounts at all the column and its gap vanish, and the texts start at the left edge.
  // Paginate works out the same value.
  const double amount_space = amount_width_ > 0 ? amount_width_ + size * 0.5 : 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    row.text =
        text_.Set(recipe_.ingredients[i].text, Face::kSerif, size, column_width_ - amount_space);
    row.height =
        std::max(TextSetter::Height(row.amount.get()), TextSetter::Height(row.text.get())) +
        size * 0.1;
  }
  paragraphs_.clear();
  for (const std::string& paragraph : recipe_.paragraphs) {
    paragraphs_.push_back(text_.Set(paragraph, Face::kSerif, size, inner));
  }
}

// Places the rows and then the paragraphs, with y as the next free height in the last box. There
// is at least one box, even for a recipe with no body. The placements only borrow their layouts,
// which rows_ and paragraphs_ own.
std::vector<RecipeSetting::Part> RecipeSetting::Paginate(double available) const {
  std::vector<Part> parts(1);
  double y = 0;
  const auto next_box = [&] {
    parts.emplace_back();
    y = 0;
  };
  const double amount_space = amount_width_ > 0 ? amount_width_ + size_ * 0.5 : 0;
  // Rows [from, to) as a column at x.
  const auto place_rows = [&](size_t from, size_t to, double x, double top) {
    double row_y = top;
    for (size_t i = from; i < to; ++i) {
      const Row& row = rows_[i];
      // An amount is moved right by what it lacks of the widest one's width, which lines the
      // amounts up on their right edges.
      parts.back().push_back({row.amount.get(), 0, -1,
                              x + amount_width_ - TextSetter::Width(row.amount.get()), row_y});
      parts.back().push_back({row.text.get(), 0, -1, x + amount_space, row_y});
      row_y += row.height;
    }
    return row_y - top;
  };
  // As many rows from `from` as fit in `room` (at least one in an empty box).
  const auto rows_fitting = [&](size_t from, double room, bool empty_box) {
    size_t to = from;
    double h = 0;
    while (to < rows_.size() && h + rows_[to].height <= room) h += rows_[to++].height;
    // Without this a row taller than a whole box would never be placed, and the loop below would
    // not get past it.
    if (to == from && empty_box && to < rows_.size()) ++to;
    return to;
  };
  const double right_x = column_width_ + size_ * 1.5;
  size_t i = 0;
  while (i < rows_.size()) {
    const double room = available - y;
    if (two_columns_) {
      // The left column takes the odd row: seven rows from i = 0 give middle = 4, four on the left
      // and three on the right. In a later box only the rows still to be placed are split.
      const size_t middle = i + (rows_.size() - i + 1) / 2;
      double left = 0;
      double right = 0;
      for (size_t r = i; r < middle; ++r) left += rows_[r].height;
      for (size_t r = middle; r < rows_.size(); ++r) right += rows_[r].height;
      if (std::max(left, right) <= room) {
        place_rows(i, middle, 0, y);
        place_rows(middle, rows_.size(), right_x, y);
        y += std::max(left, right);
        break;
      }
      // Too long for the box: down the left column, then the right.
      const size_t left_end = rows_fitting(i, room, y == 0);
      // The right column may stay empty, so no row is forced into it. One too tall for the room
      // left starts the next box instead.
      const size_t right_end = rows_fitting(left_end, room, false);
      if (left_end == i) {
        next_box();
        continue;
      }
      const double height =
          std::max(place_rows(i, left_end, 0, y), place_rows(left_end, right_end, right_x, y));
      y += height;
      i = right_end;
    } else {
      const size_t end = rows_fitting(i, room, y == 0);
      if (end == i) {
        next_box();
        continue;
      }
      y += place_rows(i, end, 0, y);
      i = end;
    }
    if (i < rows_.size()) next_box();
  }
  // The gap may take y past the box's height. The first paragraph then finds no line that fits and
  // opens a new box.
  if (!rows_.empty() && !paragraphs_.empty()) y += size_ * 0.6;
  for (const Layout& paragraph : paragraphs_) {
    const std::vector<double> tops = LineTops(paragraph.get());
    const int lines = static_cast<int>(tops.size()) - 1;
    int line = 0;
    while (line < lines) {
      int end = line;
      while (end < lines && tops[end + 1] - tops[line] <= available - y) ++end;
      if (end == line) {
        if (y > 0) {
          next_box();
          continue;
        }
        ++end;  // a line taller than the box goes in all the same
      }
      parts.back().push_back({paragraph.get(), line, end, 0, y});
      y += tops[end] - tops[line];
      line = end;
      if (line < lines) next_box();
    }
    y += size_ * 0.4;
  }
  return parts;
}

void RecipeSetting::Draw(int box, double x, double y) const {
  cairo_t* cr = text_.cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale_, scale_);
  const double left = margin_;
  const double inner = box_width_ - 2 * margin_;
  double top = margin_;
  cairo_set_source_rgb(cr, 0, 0, 0);
  text_.Draw(box == 0 ? title_.get() : continued_title_.get(), left, top);
  cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
  text_.Draw(number_.get(), left + inner - TextSetter::Width(number_.get()), top + size_ * 0.15);
  top += std::max(TextSetter::Height(title_.get()), TextSetter::Height(continued_title_.get())) +
         size_ * 0.2;
  if (!MetaLine(recipe_).empty()) {
    text_.Draw(meta_.get(), left, top);
    top += TextSetter::Height(meta_.get());
  }
  if (!recipe_.author.empty()) {
    text_.Draw(author_.get(), left, top);
    top += TextSetter::Height(author_.get());
  }
  cairo_set_source_rgb(cr, kRuleGrey, kRuleGrey, kRuleGrey);
  // Dividing by the scale cancels the cairo_scale above, so the rule is half a point thick at
  // every type size.
  cairo_set_line_width(cr, 0.5 / scale_);
  cairo_move_to(cr, left, top + size_ * 0.35);
  cairo_line_to(cr, left + inner, top + size_ * 0.35);
  cairo_stroke(cr);
  top += size_ * 0.8;

  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const Placed& placed : parts_[box]) {
    if (placed.end_line < 0) {
      text_.Draw(placed.layout, left + placed.x, top + placed.y);
    } else {
      text_.DrawLines(placed.layout, placed.first_line, placed.end_line, left + placed.x,
                      top + placed.y);
    }
  }
  // A box with another after it comes only from the constructor's last Paginate call, which held
  // back the footer's height, so the footer has its room at the foot.
  if (box + 1 < boxes()) {
    cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
    text_.Draw(footer_.get(), left + inner - TextSetter::Width(footer_.get()),
               box_height_ - margin_ - TextSetter::Height(footer_.get()));
  }
  cairo_restore(cr);
}

}  // namespace quillaby
