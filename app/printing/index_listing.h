// The index listing (choice 3 of the print menu): every recipe in
// main-category order, printed through the report form RECIPE.FRM at 12
// characters per inch. Returns to the print menu with the tables closed,
// console output on, printer output off and the printer margin at 0.
#ifndef QUILLABY_APP_PRINTING_INDEX_LISTING_H_
#define QUILLABY_APP_PRINTING_INDEX_LISTING_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void IndexListing(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_PRINTING_INDEX_LISTING_H_
