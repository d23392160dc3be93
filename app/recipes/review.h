// RECSORT (tasks 2 and 3, told apart by CHOICE) and RECIPE11 (the review screen).
#ifndef QUILLABY_APP_RECIPES_REVIEW_H_
#define QUILLABY_APP_RECIPES_REVIEW_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void RecSort(Runtime& rt);
void Recipe11(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_RECIPES_REVIEW_H_
