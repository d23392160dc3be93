// HELP: the five help pages shown on F1 while HELP_CODE holds "01".
#ifndef QUILLABY_APP_SHELL_HELP_H_
#define QUILLABY_APP_SHELL_HELP_H_

#include <string>

#include "services/runtime/runtime.h"

namespace quillaby {

void Help(Runtime& rt, const std::string& caal_prg, int line_num, const std::string& input_var);

}  // namespace quillaby

#endif  // QUILLABY_APP_SHELL_HELP_H_
