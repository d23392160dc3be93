// RECFIND: new recipe entry (task 1).
#ifndef QUILLABY_APP_RECIPES_NEW_RECIPE_H_
#define QUILLABY_APP_RECIPES_NEW_RECIPE_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void RecFind(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_RECIPES_NEW_RECIPE_H_
