// The status log (choice A of the configuration menu): the present
// configuration with the operating system's version line and the free disk
// space, and the question whether it is set correctly. Runs inside CONFIG1:
// its variables (MYES, DISK, MTEST2) are CONFIG1's working variables.
#ifndef QUILLABY_APP_CONFIG_STATUS_LOG_H_
#define QUILLABY_APP_CONFIG_STATUS_LOG_H_

#include "services/runtime/runtime.h"

namespace quillaby {

// True after "Y": the working variables of CONFIG1 are released and
// CONFIG.MEM is written with every remaining variable. False after "N".
bool StatusLog(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_CONFIG_STATUS_LOG_H_
