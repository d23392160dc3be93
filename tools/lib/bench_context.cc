/*
 * Converts the date from TodayForDbf into a day number for conditions.
 */
#include "tools/lib/bench_context.h"

namespace quillaby {

int64_t BenchContext::Today() const {
  DbfDate today = TodayForDbf();
  return DayFromCivil(today.year, today.month, today.day);
}

}  // namespace quillaby
