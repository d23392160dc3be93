// Clock: today's date and the passing of time for key waits.
#ifndef QUILLABY_PLATFORM_CLOCK_H_
#define QUILLABY_PLATFORM_CLOCK_H_

#include <cstdint>

namespace quillaby {

struct CivilDate {
  int year = 1980;
  int month = 1;
  int day = 1;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual CivilDate Today() const = 0;
  virtual int64_t NowMs() const = 0;  // monotonic milliseconds
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_CLOCK_H_
