// ReadEditor: the editing of one input field during READ.
//
// The editor holds the field's text as shown (its width is the width of the
// field: a text's length, a number's picture or display width, 1 for a
// logical, 8 for a date) and a cursor inside it. It takes the editing keys;
// moving between fields and ending the read is the console's business.
//
// Kinds: text takes every printable character (a "@!" picture or a "!" in
// the template turns letters to capitals, "9" or "#" takes digits, "A"
// letters); a number takes digits, sign, point and blank, and the first
// character typed clears it; a logical takes T, F, Y, N; a date takes digits
// and blanks around its two slashes. A control glyph or any other code is
// refused, so no control byte can reach a stored value.
//
// When the field is left, Current() gives the value to store: a number is
// read from the text and rounded half away from zero to the decimals of its
// picture (or of the value itself without a picture); a date that is not a
// real date keeps the value it had on entry.
#ifndef QUILLABY_SERVICES_CONSOLE_READ_EDITOR_H_
#define QUILLABY_SERVICES_CONSOLE_READ_EDITOR_H_

#include <string>
#include <string_view>

#include "services/tables/value.h"

namespace quillaby {

class ReadEditor {
 public:
  enum class Result {
    kDone,     // the key was applied
    kRefused,  // the key does not belong in this field: ring the bell
    kPastEnd,  // a character filled the last position: the input is left
    kIgnored,  // not an editing key
  };

  ReadEditor(const Value& entry, std::string_view picture);

  Result Key(int code, bool insert);

  int width() const { return static_cast<int>(text_.size()); }
  int cursor() const { return cursor_; }
  const std::string& text() const { return text_; }
  // Whether a key has changed the text since the field was entered.
  bool edited() const { return edited_; }

  const Value& entry() const { return entry_; }
  // The value the text stands for now (see above).
  Value Current() const;
  // The text of a value in this field's form (numbers right-aligned in the width).
  std::string Format(const Value& value) const;

 private:
  bool Accepts(int position, int code) const;
  uint8_t Transform(int position, uint8_t ch) const;
  bool IsFixed(int position) const;  // a date's slashes
  void DeleteAt(int position);

  Value entry_;
  std::string picture_;
  int number_width_ = 0;
  int decimals_ = 0;
  std::string text_;
  int cursor_ = 0;
  bool fresh_ = true;
  bool edited_ = false;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_READ_EDITOR_H_
