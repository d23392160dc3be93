/*
 * Counts the CPUs in the calling thread's affinity mask, falling back to 1 when the call fails.
 */
#include <sched.h>

#include <algorithm>

#include "platform/processors.h"

namespace quillaby {

unsigned UsableProcessors() {
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return 1;
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&cpus)));
}

}  // namespace quillaby
