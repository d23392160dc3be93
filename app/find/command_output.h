// What the reading commands share about their output: where it goes (a
// terminal or a pipe), how wide it may be, whether matches may be marked in
// bold, and how their messages read.
#ifndef QUILLABY_APP_FIND_COMMAND_OUTPUT_H_
#define QUILLABY_APP_FIND_COMMAND_OUTPUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "app/find/search_query.h"

namespace quillaby {

// Exit statuses, as grep has them.
inline constexpr int kFound = 0;
inline constexpr int kNothingFound = 1;
inline constexpr int kTrouble = 2;  // a usage error, or the box could not be read

struct CommandOutput {
  // The terminal's width in columns when standard output is one; 0 for a
  // pipe or a file, where nothing is fitted or cut.
  int width = 0;
  // Whether matches are marked in bold: a terminal, and NO_COLOR not set.
  bool bold = false;
};

// Code page 437 text as UTF-8, with the bytes in `spans` in bold when
// `bold` (the escape codes ESC [1m and ESC [0m around them).
std::string MarkedText(std::string_view cp437, const std::vector<TextSpan>& spans, bool bold);

// Writes `text` to standard output; false when it could not be written.
bool WriteOut(const std::string& text);
// Writes each of `lines` and a newline after it, the same way.
bool WriteOutLines(const std::vector<std::string_view>& lines);
// "quillaby WORD: MESSAGE" on standard error; returns kTrouble.
int Trouble(std::string_view word, std::string_view message);

}  // namespace quillaby

#endif  // QUILLABY_APP_FIND_COMMAND_OUTPUT_H_
