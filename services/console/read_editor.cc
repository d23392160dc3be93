/*
 * Edits one field as a fixed-width string. The constructor turns the entry value into text and
 * settles a number's width and decimals; Key then checks each character with Accepts, maps it with
 * Transform and writes it at the cursor; Current parses the text back into a value. The text keeps
 * its length throughout, which is what lets width() be read from it and the cursor stay a valid
 * index.
 */
#include "services/console/read_editor.h"

#include <algorithm>
#include <cmath>

#include "platform/keys.h"
#include "services/base/decimal.h"

namespace quillaby {
namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The template part of a picture ("@! 999" -> "999"; "@!" -> "").
std::string_view Template(std::string_view picture) {
  if (picture.empty() || picture[0] != '@') return picture;
  size_t blank = picture.find(' ');
  return blank == std::string_view::npos ? std::string_view() : picture.substr(blank + 1);
}

double RoundTo(double number, int decimals) {
  // std::round takes halves away from zero: 3.456 with 2 decimals becomes 345.6, then 346, then
  // 3.46.
  double scale = std::pow(10.0, decimals);
  return std::round(number * scale) / scale;
}

// The number at the start of the text, blanks ignored; 0 when there is none.
double ParseNumber(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ') compact.push_back(c);
  }
  return ReadDecimal(compact);
}

}  // namespace

ReadEditor::ReadEditor(const Value& entry, std::string_view picture)
    : entry_(entry), picture_(picture) {
  std::string_view tmpl = Template(picture_);
  switch (entry_.type) {
    case ValueType::kCharacter:
      text_ = entry_.text;
      break;
    case ValueType::kNumeric:
      number_width_ = entry_.width > 0 ? entry_.width : kDefaultNumberWidth;
      decimals_ = entry_.decimals;
      // A template overrides the value's own width and decimals: "999.99" has 6 characters with
      // the point at 3, so 6 - 3 - 1 gives 2 decimals.
      if (!tmpl.empty()) {
        number_width_ = static_cast<int>(tmpl.size());
        size_t point = tmpl.find('.');
        decimals_ = point == std::string_view::npos ? 0 : static_cast<int>(tmpl.size() - point - 1);
      }
      text_ = NumberText(entry_.number, number_width_, decimals_);
      break;
    case ValueType::kLogical:
      text_ = entry_.logical ? "T" : "F";
      break;
    case ValueType::kDate:
      text_ = DateText(entry_.day);
      break;
  }
}

bool ReadEditor::IsFixed(int position) const {
  return entry_.is_date() && (position == 2 || position == 5);
}

bool ReadEditor::Accepts(int position, int code) const {
  if (!key::IsPrintable(code)) return false;
  switch (entry_.type) {
    case ValueType::kCharacter: {
      std::string_view tmpl = Template(picture_);
      // Positions beyond the end of the template take any printable character.
      char slot = position < static_cast<int>(tmpl.size()) ? tmpl[position] : 'X';
      if (slot == '9' || slot == '#')
        return IsDigit(code) || code == ' ' || code == '-' || code == '.';
      if (slot == 'A') return IsLetter(code) || code == ' ';
      return true;
    }
    case ValueType::kNumeric:
      return IsDigit(code) || code == '-' || code == '+' || code == '.' || code == ' ';
    case ValueType::kLogical:
      return std::string_view("TtFfYyNn").find(static_cast<char>(code)) != std::string_view::npos;
    case ValueType::kDate:
      return IsDigit(code) || code == ' ';
  }
  return false;
}

uint8_t ReadEditor::Transform(int position, uint8_t ch) const {
  if (entry_.is_logical()) return (ch == 'T' || ch == 't' || ch == 'Y' || ch == 'y') ? 'T' : 'F';
  // Only a to z are ever capitalised; code page letters above 7Fh pass through unchanged.
  if (!entry_.is_character() || !(ch >= 'a' && ch <= 'z')) return ch;
  bool upper = picture_.rfind("@!", 0) == 0;
  std::string_view tmpl = Template(picture_);
  if (position < static_cast<int>(tmpl.size()) && tmpl[position] == '!') upper = true;
  return upper ? static_cast<uint8_t>(ch - 'a' + 'A') : ch;
}

void ReadEditor::DeleteAt(int position) {
  if (position < 0 || position >= width()) return;
  // A date is blanked in place, because closing up would pull the slashes out of positions 2 and
  // 5. Other kinds close up and gain a blank at the end: deleting position 1 of "abcd" gives "acd
  // ".
  if (entry_.is_date()) {
    if (!IsFixed(position)) text_[position] = ' ';
    return;
  }
  text_.erase(static_cast<size_t>(position), 1);
  text_.push_back(' ');
}

ReadEditor::Result ReadEditor::Key(int code, bool insert) {
  const int w = width();
  if (key::IsPrintable(code)) {
    if (w == 0) return Result::kPastEnd;
    // Refusal comes before any change, so a wrong key leaves a number still waiting to be cleared
    // by its first good character.
    if (!Accepts(cursor_, code)) return Result::kRefused;
    if (fresh_ && entry_.is_numeric()) {
      text_.assign(static_cast<size_t>(w), ' ');
      cursor_ = 0;
    }
    fresh_ = false;
    edited_ = true;
    char ch = static_cast<char>(Transform(cursor_, static_cast<uint8_t>(code)));
    if (insert && !entry_.is_date() && !entry_.is_logical()) {
      // Inserting and then dropping the last character keeps the width: z at the start of "abcd"
      // gives "zabc".
      text_.insert(static_cast<size_t>(cursor_), 1, ch);
      text_.pop_back();
    } else {
      text_[cursor_] = ch;
    }
    int next = cursor_ + 1;
    while (next < w && IsFixed(next)) ++next;
    // The cursor stays on the last position, so if the caller does not leave the field, the next
    // character overwrites that one.
    if (next >= w) return Result::kPastEnd;
    cursor_ = next;
    return Result::kDone;
  }
  // Codes that are not editing keys leave here, before fresh_ is cleared; a key such as F1
  // therefore does not stop the next digit from clearing a number.
  switch (code) {
    case key::kLeft:
    case key::kRight:
    case key::kHome:
    case key::kEnd:
    case key::kBackspace:
    case key::kDel:
      break;
    default:
      return Result::kIgnored;
  }
  fresh_ = false;
  if (w == 0) return Result::kDone;
  switch (code) {
    case key::kLeft:
      if (cursor_ > 0) --cursor_;
      // One extra step is enough, since the slashes are never adjacent and never at either end.
      if (IsFixed(cursor_)) --cursor_;
      break;
    case key::kRight:
      if (cursor_ < w - 1) ++cursor_;
      if (IsFixed(cursor_)) ++cursor_;
      break;
    case key::kHome:
      cursor_ = 0;
      break;
    case key::kEnd: {
      // Numbers are shown right-aligned, so their last digit is at the last position.
      if (entry_.is_numeric()) {
        cursor_ = w - 1;
        break;
      }
      int last = w - 1;
      while (last >= 0 && text_[last] == ' ') --last;
      // An all-blank text leaves last at -1 and the cursor at 0; a full one is held to the last
      // position.
      cursor_ = std::min(last + 1, w - 1);
      if (IsFixed(cursor_)) ++cursor_;
      break;
    }
    case key::kBackspace:
      if (cursor_ > 0) {
        --cursor_;
        if (IsFixed(cursor_)) --cursor_;
        DeleteAt(cursor_);
        edited_ = true;
      }
      break;
    case key::kDel:
      DeleteAt(cursor_);
      edited_ = true;
      break;
  }
  return Result::kDone;
}

Value ReadEditor::Current() const {
  switch (entry_.type) {
    case ValueType::kCharacter:
      return Value::Character(text_);
    case ValueType::kNumeric:
      // The result carries the entry's width, not the picture's, but the decimals that were used
      // for rounding.
      return Value::Number(RoundTo(ParseNumber(text_), decimals_), entry_.width, decimals_);
    case ValueType::kLogical:
      return Value::Logical(text_ == "T");
    case ValueType::kDate: {
      if (text_ == "  /  /  ") return Value::Date(0);
      // Reads two characters as a number, or -1 if they are not one. A leading blank counts as
      // zero, so " 6" is 6, but "6 " is -1.
      auto part = [&](int at) -> int {
        std::string_view digits = std::string_view(text_).substr(static_cast<size_t>(at), 2);
        if (!IsDigit(digits[0]) && digits[0] != ' ') return -1;
        if (!IsDigit(digits[1])) return -1;
        return (digits[0] == ' ' ? 0 : digits[0] - '0') * 10 + (digits[1] - '0');
      };
      int month = part(0);
      int day = part(3);
      int year = part(6);
      if (month < 1 || month > 12 || day < 1 || year < 0) return entry_;
      int64_t jd = DayFromCivil(1900 + year, month, day);
      int y = 0, m = 0, d = 0;
      CivilFromDay(jd, &y, &m, &d);
      // Converting to a day number and back stands in for a table of month lengths, leap years
      // included.
      if (m != month || d != day) return entry_;  // e.g. 02/30
      return Value::Date(jd);
    }
  }
  return entry_;
}

// Uses the field's width and decimals rather than the value's, so a stored number is redrawn in
// the same columns.
std::string ReadEditor::Format(const Value& value) const {
  switch (value.type) {
    case ValueType::kCharacter:
      return value.text;
    case ValueType::kNumeric:
      return NumberText(value.number, number_width_, decimals_);
    case ValueType::kLogical:
      return value.logical ? "T" : "F";
    case ValueType::kDate:
      return DateText(value.day);
  }
  return "";
}

}  // namespace quillaby
