// Pad: a text as a whole screen row, blanks after it to the last column.
#ifndef QUILLABY_TESTS_LIB_SCREEN_ROW_H_
#define QUILLABY_TESTS_LIB_SCREEN_ROW_H_

#include <string>

#include "platform/terminal.h"

namespace quillaby {

inline std::string Pad(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_SCREEN_ROW_H_
