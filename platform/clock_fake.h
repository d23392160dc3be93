// FakeClock: a fixed date and virtual time that moves only when a scripted
// wait lets it (see FakeTerminal::Pause), so a 20-second wait passes at once.
#ifndef QUILLABY_PLATFORM_CLOCK_FAKE_H_
#define QUILLABY_PLATFORM_CLOCK_FAKE_H_

#include "platform/clock.h"

namespace quillaby {

class FakeClock : public Clock {
 public:
  CivilDate Today() const override { return today_; }
  int64_t NowMs() const override { return now_ms_; }

  void set_today(CivilDate date) { today_ = date; }
  void Advance(int64_t ms) { now_ms_ += ms; }

 private:
  CivilDate today_{1988, 6, 14};
  int64_t now_ms_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_CLOCK_FAKE_H_
