// RECIPE1 and RECIPE: start-up and the main menu loop with its dispatch.
#ifndef QUILLABY_APP_SHELL_MAIN_MENU_H_
#define QUILLABY_APP_SHELL_MAIN_MENU_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void Recipe1(Runtime& rt);  // calls Recipe; leaves only through Runtime::Quit
void Recipe(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_SHELL_MAIN_MENU_H_
