/*
 * Checks the text forms of numbers, dates and whole values against literal strings, blanks
 * included, and the day number conversions that the date texts rest on. The number cases form a
 * table run by one loop, so a new case is one more row.
 */
#include "services/tables/value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillaby {
namespace {

// Some rows, traced: -0.04 with one decimal scales to 0.4 and rounds to 0, so the sign is dropped.
// 0.5 with two decimals gives the digits 50, padded to 050 before the point goes in. 123.456 with
// two decimals needs six characters, so width 5 shows asterisks.
TEST(NumberTextTest, RightAlignsRoundsAndOverflows) {
  struct Case {
    double number;
    int width;
    int decimals;
    const char* text;
  } cases[] = {
      {0, 10, 0, "         0"},    {42, 4, 0, "  42"},
      {-7, 4, 0, "  -7"},          {9999, 4, 0, "9999"},
      {10000, 4, 0, "****"},       {-999, 3, 0, "***"},
      {2.5, 4, 0, "   3"},         {-2.5, 4, 0, "  -3"},
      {41.6, 4, 0, "  42"},        {2.675, 6, 2, "  2.68"},
      {0.05, 5, 1, "  0.1"},       {-0.04, 5, 1, "  0.0"},  // rounds to zero: no minus sign
      {0.5, 4, 2, "0.50"},         {123.456, 6, 2, "123.46"},
      {123.456, 5, 2, "*****"},    {1e300, 10, 0, "**********"},
      {std::nan(""), 3, 0, "***"}, {5, 0, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.number, c.width, c.decimals), c.text)
        << c.number << " width " << c.width << " decimals " << c.decimals;
  }
}

TEST(DateTest, CivilConversionsAgreeWithStoredDayNumbers) {
  EXPECT_EQ(DayFromCivil(1970, 1, 1), 2440588);
  EXPECT_EQ(DayFromCivil(2000, 3, 1), 2451605);
  EXPECT_EQ(DayFromCivil(1988, 6, 14), 2447327);
  // Round trip across leap days and century years.
  for (int64_t jd = DayFromCivil(1899, 12, 25); jd < DayFromCivil(2101, 1, 10); jd += 13) {
    int y, m, d;
    CivilFromDay(jd, &y, &m, &d);
    // A step of 13 days is shorter than a month, so the loop lands in every month of the range.
    EXPECT_EQ(DayFromCivil(y, m, d), jd);
  }
  int y, m, d;
  CivilFromDay(DayFromCivil(2000, 2, 29), &y, &m, &d);
  // Packs the date into one number, so a single comparison checks year, month and day.
  EXPECT_EQ(y * 10000 + m * 100 + d, 20000229);
  EXPECT_EQ(WeekdayFromDay(DayFromCivil(1988, 6, 14)), 2);  // a Tuesday
  EXPECT_EQ(WeekdayFromDay(DayFromCivil(1970, 1, 4)), 0);   // a Sunday
}

TEST(DateTest, TextIsMonthDayYear) {
  EXPECT_EQ(DateText(DayFromCivil(1988, 6, 14)), "06/14/88");
  EXPECT_EQ(DateText(DayFromCivil(2005, 1, 2)), "01/02/05");
  EXPECT_EQ(DateText(0), "  /  /  ");
}

TEST(DisplayTextTest, EachKindShowsAsOnScreen) {
  EXPECT_EQ(DisplayText(Value::Character(" ab ")), " ab ");
  EXPECT_EQ(DisplayText(Value::Number(12)), "        12");
  EXPECT_EQ(DisplayText(Value::Number(12, 4, 1)), "12.0");
  EXPECT_EQ(DisplayText(Value::Logical(true)), "T");
  EXPECT_EQ(DisplayText(Value::Logical(false)), "F");
  EXPECT_EQ(DisplayText(Value::Date(DayFromCivil(1999, 12, 31))), "12/31/99");
}

}  // namespace
}  // namespace quillaby
