// The card and page layouts: each recipe of a job drawn as index cards or
// as pages (RecipeSetting), page after page onto the PDF's Cairo context.
//
// Cards on card paper are one a page. On a sheet (Letter, A4, A5) as many
// cards as fit are set edge to edge in a grid, centred, turned upright when
// more fit that way (four 5 x 3 cards on Letter, a 6 x 4 card on A5), with
// light cut marks outside the grid at every edge line.
//
// Part of the typesetting module (pdf_module.h) only.
#ifndef QUILLABY_SERVICES_PRINTER_TYPESET_SHEETS_H_
#define QUILLABY_SERVICES_PRINTER_TYPESET_SHEETS_H_

#include "services/base/status.h"
#include "services/printer/typeset_job.h"
#include "services/printer/typeset_recipe.h"
#include "services/printer/typeset_text.h"

namespace quillaby {

// The size of the job's cards: 5 x 3 in when it asks for small cards or
// is on card5x3, else 6 x 4 in.
void CardSize(const TypesetJob& job, double* width, double* height);

// How the cards sit on a sheet.
struct CardGrid {
  int columns = 0;
  int rows = 0;
  bool upright = false;  // each card turned a quarter turn
  double left = 0;       // the grid's top left on the sheet
  double top = 0;
  double slot_width = 0;  // a card's extent on the sheet
  double slot_height = 0;
};
// None fit (columns 0) when the card is larger than the sheet.
CardGrid GridFor(const Paper& paper, double card_width, double card_height);

Status DrawCards(const TypesetJob& job, const TextSetter& text);

// The style of a recipe page on `paper`, and the height of its footer.
RecipeStyle PageStyle(const Paper& paper);
inline constexpr double kPageFooter = 28;

Status DrawPages(const TypesetJob& job, const TextSetter& text);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TYPESET_SHEETS_H_
