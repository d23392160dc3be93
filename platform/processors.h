// The processors this process may run on (its CPU affinity), at least one.
#ifndef QUILLABY_PLATFORM_PROCESSORS_H_
#define QUILLABY_PLATFORM_PROCESSORS_H_

namespace quillaby {

unsigned UsableProcessors();

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_PROCESSORS_H_
