#include "services/tables/value.h"

#include <cmath>
#include <cstdio>

namespace quillaby {

namespace {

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

}  // namespace quillaby
