// Value: the four kinds of data a memory variable, a field or an expression
// holds. Character values are code page 437 bytes. A number carries the
// display width and decimals it is shown with; constants and computed whole
// numbers show 10 wide. Dates are day numbers (the Julian day number, as DBF
// and MEM files store them); 0 is the blank date.
#ifndef QUILLABY_SERVICES_TABLES_VALUE_H_
#define QUILLABY_SERVICES_TABLES_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "services/base/civil_date.h"

namespace quillaby {

enum class ValueType { kCharacter, kNumeric, kLogical, kDate };

inline constexpr int kDefaultNumberWidth = 10;

struct Value {
  ValueType type = ValueType::kLogical;
  std::string text;                 // kCharacter
  double number = 0;                // kNumeric
  int width = kDefaultNumberWidth;  // kNumeric display width
  int decimals = 0;                 // kNumeric
  bool logical = false;             // kLogical
  int64_t day = 0;                  // kDate, Julian day number, 0 blank

  static Value Character(std::string_view text);
  static Value Number(double number, int width = kDefaultNumberWidth, int decimals = 0);
  static Value Logical(bool value);
  static Value Date(int64_t day);

  bool is_character() const { return type == ValueType::kCharacter; }
  bool is_numeric() const { return type == ValueType::kNumeric; }
  bool is_logical() const { return type == ValueType::kLogical; }
  bool is_date() const { return type == ValueType::kDate; }
};

// The text of a number right-aligned in `width` with `decimals` places,
// rounded half away from zero; a number that does not fit shows as `width`
// asterisks.
std::string NumberText(double number, int width, int decimals);

// MM/DD/YY; the blank date shows as "  /  /  ".
std::string DateText(int64_t day);

// How @ SAY and ? show a value: numbers in their width, dates MM/DD/YY,
// logicals "T"/"F", texts as they are.
std::string DisplayText(const Value& value);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_VALUE_H_
