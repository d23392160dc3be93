/*
 * Draws recipes as index cards or as full pages and ends each PDF page as it fills. DrawCards
 * takes its measures from CardSize and GridFor, then sends the boxes of one recipe after another
 * through the grid's slots, so a sheet can hold cards of several recipes. DrawPages gives each box
 * a page of its own. Both fetch a recipe only when its turn comes and stop at the first that
 * fails.
 */
#include "services/printer/typeset_sheets.h"

#include <cmath>

namespace quillaby {
namespace {

constexpr double kInch = 72;
constexpr double kSheetInset = 0.25 * kInch;  // what printers leave unprinted
constexpr double kMarkLength = 12;
constexpr double kMarkGap = 4;
constexpr double kMarkGrey = 0.6;

bool IsCardPaper(const Paper& paper) { return paper.name == "card" || paper.name == "card5x3"; }

// Cards under 6 inches wide get smaller type and a narrower margin. The floor, title scale and
// column limit stay at RecipeStyle's defaults.
RecipeStyle CardStyle(double card_width) {
  RecipeStyle style;
  if (card_width < 6 * kInch) {
    style.size = 9.5;
    style.margin = 12;
  } else {
    style.size = 11;
    style.margin = 14.4;
  }
  return style;
}

int Fitting(double room, double size) { return static_cast<int>(std::floor(room / size + 1e-9)); }

void DrawCutMarks(cairo_t* cr, const CardGrid& grid) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, kMarkGrey, kMarkGrey, kMarkGrey);
  cairo_set_line_width(cr, 0.3);
  const double right = grid.left + grid.columns * grid.slot_width;
  const double bottom = grid.top + grid.rows * grid.slot_height;
  // The loops include the count itself, as n slots side by side have n + 1 edges. Marks start 4
  // points off the grid, so none touches a card.
  for (int c = 0; c <= grid.columns; ++c) {
    const double x = grid.left + c * grid.slot_width;
    cairo_move_to(cr, x, grid.top - kMarkGap);
    cairo_line_to(cr, x, grid.top - kMarkGap - kMarkLength);
    cairo_move_to(cr, x, bottom + kMarkGap);
    cairo_line_to(cr, x, bottom + kMarkGap + kMarkLength);
  }
  for (int r = 0; r <= grid.rows; ++r) {
    const double y = grid.top + r * grid.slot_height;
    cairo_move_to(cr, grid.left - kMarkGap, y);
    cairo_line_to(cr, grid.left - kMarkGap - kMarkLength, y);
    cairo_move_to(cr, right + kMarkGap, y);
    cairo_line_to(cr, right + kMarkGap + kMarkLength, y);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void CardSize(const TypesetJob& job, double* width, double* height) {
  const bool small = job.small_cards || job.paper.name == "card5x3";
  *width = (small ? 5 : 6) * kInch;
  *height = (small ? 3 : 4) * kInch;
}

CardGrid GridFor(const Paper& paper, double card_width, double card_height) {
  CardGrid grid;
  // Card paper is the card itself, so it has one slot at the page's top left and no inset.
  if (IsCardPaper(paper)) {
    grid.columns = grid.rows = 1;
    grid.slot_width = card_width;
    grid.slot_height = card_height;
    return grid;
  }
  const double room_x = paper.width - 2 * kSheetInset;
  const double room_y = paper.height - 2 * kSheetInset;
  // On a sheet of 612 x 792 points the room is 576 x 756. Cards of 360 x 216 fit 1 x 3 = 3 flat
  // and 2 x 2 = 4 turned, so they are set upright. A tie stays flat.
  const int flat = Fitting(room_x, card_width) * Fitting(room_y, card_height);
  const int turned = Fitting(room_x, card_height) * Fitting(room_y, card_width);
  grid.upright = turned > flat;
  grid.slot_width = grid.upright ? card_height : card_width;
  grid.slot_height = grid.upright ? card_width : card_height;
  grid.columns = Fitting(room_x, grid.slot_width);
  grid.rows = Fitting(room_y, grid.slot_height);
  // If either count is 0 both become 0, so DrawCards can test the columns alone.
  if (grid.columns == 0 || grid.rows == 0) grid.columns = grid.rows = 0;
  grid.left = (paper.width - grid.columns * grid.slot_width) / 2;
  grid.top = (paper.height - grid.rows * grid.slot_height) / 2;
  return grid;
}

Status DrawCards(const TypesetJob& job, const TextSetter& text) {
  double card_width = 0;
  double card_height = 0;
  CardSize(job, &card_width, &card_height);
  const CardGrid grid = GridFor(job.paper, card_width, card_height);
  if (grid.columns == 0) return Status::Database("cards do not fit on " + job.paper.name);
  const RecipeStyle style = CardStyle(card_width);
  cairo_t* cr = text.cr();
  const int per_sheet = grid.columns * grid.rows;
  int slot = 0;
  const auto end_sheet = [&] {
    if (!IsCardPaper(job.paper)) DrawCutMarks(cr, grid);
    cairo_show_page(cr);
    slot = 0;
  };
  for (size_t i = 0; i < job.entries.size(); ++i) {
    TypesetRecipe recipe;
    if (Status s = job.recipe(i, &recipe); !s.ok()) return s;
    RecipeSetting setting(text, recipe, style, card_width, card_height);
    for (int box = 0; box < setting.boxes(); ++box) {
      // Slots fill from left to right, then downward: with two columns, slot 3 is the second
      // column of the second row.
      const double x = grid.left + (slot % grid.columns) * grid.slot_width;
      const double y = grid.top + (slot / grid.columns) * grid.slot_height;
      cairo_save(cr);
      if (grid.upright) {
        // The card's top along the sheet's right edge.
        cairo_translate(cr, x + grid.slot_width, y);
        // The quarter turn is clockwise on the page: the card's x then runs down the sheet and its
        // y to the left. Starting from the slot's top right corner brings the turned card back
        // inside its slot.
        cairo_rotate(cr, M_PI / 2);
        setting.Draw(box, 0, 0);
      } else {
        setting.Draw(box, x, y);
      }
      cairo_restore(cr);
      if (++slot == per_sheet) end_sheet();
    }
  }
  // Shows the last sheet when it is only partly filled. A job with no entries still gets one page.
  if (slot > 0 || job.entries.empty()) end_sheet();
  return Status();
}

RecipeStyle PageStyle(const Paper& paper) {
  RecipeStyle style;
  const bool small = paper.width < 8 * kInch;
  style.size = small ? 11 : 12.5;
  style.margin = small ? 0.6 * kInch : 0.8 * kInch;
  style.title_scale = 1.8;
  style.one_column_up_to = 8;
  style.continued = "continued on the next page";
  return style;
}

Status DrawPages(const TypesetJob& job, const TextSetter& text) {
  if (IsCardPaper(job.paper)) return Status::Database("pages print on letter, a4 or a5");
  const RecipeStyle style = PageStyle(job.paper);
  cairo_t* cr = text.cr();
  for (size_t i = 0; i < job.entries.size(); ++i) {
    TypesetRecipe recipe;
    if (Status s = job.recipe(i, &recipe); !s.ok()) return s;
    // The strip of kPageFooter points at the foot is kept out of the box and stays empty in this
    // layout.
    RecipeSetting setting(text, recipe, style, job.paper.width, job.paper.height - kPageFooter);
    for (int box = 0; box < setting.boxes(); ++box) {
      setting.Draw(box, 0, 0);
      cairo_show_page(cr);
    }
  }
  if (job.entries.empty()) cairo_show_page(cr);
  return Status();
}

}  // namespace quillaby
