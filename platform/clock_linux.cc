/*
 * Reads the calendar date from the system's local time, and the milliseconds from a steady clock,
 * so that setting the system date does not disturb a wait.
 */
#include "platform/clock_linux.h"

#include <chrono>
#include <ctime>

namespace quillaby {

CivilDate LinuxClock::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the conversion fails, the date is CivilDate's default, 1 January 1980.
  if (localtime_r(&now, &local) == nullptr) return CivilDate{};
  // tm_year counts from 1900 and tm_mon from 0, so 88, 5, 14 becomes 14 June 1988.
  return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The starting point is arbitrary; only the difference between two readings means anything.
int64_t LinuxClock::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace quillaby
