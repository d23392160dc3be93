#include "services/tables/value.h"

#include <cmath>
#include <cstdio>

namespace quillaby {

namespace {

// Julian day number of 1970-01-01, the epoch of the civil-date arithmetic.
constexpr int64_t kUnixEpochDay = 2440588;

// Decimals beyond this carry no information in a double and would only
// overflow the scaling below.
constexpr int kMaxDecimals = 15;

}  // namespace

Value Value::Character(std::string_view text) {
  Value v;
  v.type = ValueType::kCharacter;
  v.text = std::string(text);
  return v;
}

Value Value::Number(double number, int width, int decimals) {
  Value v;
  v.type = ValueType::kNumeric;
  v.number = number;
  v.width = width;
  v.decimals = decimals;
  return v;
}

Value Value::Logical(bool value) {
  Value v;
  v.type = ValueType::kLogical;
  v.logical = value;
  return v;
}

Value Value::Date(int64_t day) {
  Value v;
  v.type = ValueType::kDate;
  v.day = day;
  return v;
}

std::string NumberText(double number, int width, int decimals) {
  if (width <= 0) return "";
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  if (!std::isfinite(number)) return std::string(width, '*');

  // Round half away from zero on the scaled magnitude. The tiny relative
  // nudge makes values such as 2.675, whose binary form lies just below the
  // half, round as they are written.
  double scaled = std::fabs(number) * std::pow(10.0, decimals);
  double rounded = std::floor(scaled + 0.5 + scaled * 1e-15);
  if (rounded >= 1e30) return std::string(width, '*');

  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", rounded);
  std::string body(digits);
  if (decimals > 0) {
    if (body.size() <= static_cast<size_t>(decimals)) {
      body.insert(0, decimals + 1 - body.size(), '0');
    }
    body.insert(body.size() - decimals, 1, '.');
  }
  if (number < 0 && rounded != 0) body.insert(0, 1, '-');
  if (body.size() > static_cast<size_t>(width)) return std::string(width, '*');
  return std::string(width - body.size(), ' ') + body;
}

std::string DateText(int64_t day) {
  if (day <= 0) return "  /  /  ";
  int y, m, d;
  CivilFromDay(day, &y, &m, &d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", m, d, ((y % 100) + 100) % 100);
  return buf;
}

std::string DisplayText(const Value& value) {
  switch (value.type) {
    case ValueType::kCharacter:
      return value.text;
    case ValueType::kNumeric:
      return NumberText(value.number, value.width, value.decimals);
    case ValueType::kLogical:
      return value.logical ? "T" : "F";
    case ValueType::kDate:
      return DateText(value.day);
  }
  return "";
}

// The days-from-civil arithmetic on the proleptic Gregorian calendar, with
// eras of 400 years so that it holds for any year.
int64_t DayFromCivil(int year, int month, int day) {
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (month + 9) % 12;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + kUnixEpochDay;
}

void CivilFromDay(int64_t jd, int* year, int* month, int* day) {
  const int64_t z = jd - kUnixEpochDay + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
}

int WeekdayFromDay(int64_t jd) {
  // Julian day 0 fell on a Monday.
  return static_cast<int>(((jd + 1) % 7 + 7) % 7);
}

}  // namespace quillaby
