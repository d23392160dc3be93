// Civil (proleptic Gregorian) dates and Julian day numbers, the form in
// which the program counts days: 2446703 is 1986-09-29.
#ifndef QUILLABY_SERVICES_BASE_CIVIL_DATE_H_
#define QUILLABY_SERVICES_BASE_CIVIL_DATE_H_

#include <cstdint>

namespace quillaby {

int64_t DayFromCivil(int year, int month, int day);
void CivilFromDay(int64_t jd, int* year, int* month, int* day);
int WeekdayFromDay(int64_t jd);  // 0 Sunday .. 6 Saturday

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_BASE_CIVIL_DATE_H_
