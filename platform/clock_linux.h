// LinuxClock: the system's local date and a monotonic millisecond count.
#ifndef QUILLABY_PLATFORM_CLOCK_LINUX_H_
#define QUILLABY_PLATFORM_CLOCK_LINUX_H_

#include "platform/clock.h"

namespace quillaby {

class LinuxClock : public Clock {
 public:
  CivilDate Today() const override;
  int64_t NowMs() const override;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_CLOCK_LINUX_H_
