// RECDEL: marking, unmarking and removing recipes (task B).
#ifndef QUILLABY_APP_RECIPES_DELETION_H_
#define QUILLABY_APP_RECIPES_DELETION_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void RecDel(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_RECIPES_DELETION_H_
