// RunTogether: independent pieces of one command (the key sets of several
// indexes) run at once on the machine's cores.
#ifndef QUILLABY_SERVICES_TABLES_RUN_TOGETHER_H_
#define QUILLABY_SERVICES_TABLES_RUN_TOGETHER_H_

#include <cstddef>
#include <functional>

namespace quillaby {

// Runs task(0) .. task(n - 1), each but the first on a thread of its own
// (all here, in turn, when there are not two `workers` to share them), and
// returns when all have ended. A task whose thread cannot be started
// runs here, after the first. What a task throws (out of memory) is thrown
// again here, once all have ended, where the program's own handler sees it
// as it would without threads.
void RunTogether(size_t n, unsigned workers, const std::function<void(size_t)>& task);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_RUN_TOGETHER_H_
