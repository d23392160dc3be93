// RECDES: the list of category codes (task P).
#ifndef QUILLABY_APP_SHELL_LIST_OF_CODES_H_
#define QUILLABY_APP_SHELL_LIST_OF_CODES_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void RecDes(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_SHELL_LIST_OF_CODES_H_
