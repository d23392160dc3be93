// PRINTER (the readiness wait, task 5) and PRINT1 (the print menu).
#ifndef QUILLABY_APP_PRINTING_PRINT_MENU_H_
#define QUILLABY_APP_PRINTING_PRINT_MENU_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void Printer(Runtime& rt);
void Print1(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_PRINTING_PRINT_MENU_H_
