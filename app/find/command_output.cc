/*
 * Converts code page 437 text to UTF-8, with bold marks where asked, and sends finished text to
 * standard output and messages to standard error. The writers flush before they answer, since a
 * buffered write may fail only when it is flushed.
 */
#include "app/find/command_output.h"

#include <algorithm>
#include <cstdio>

#include "app/exchange/text_encoding.h"

namespace quillaby {

std::string MarkedText(std::string_view cp437, const std::vector<TextSpan>& spans, bool bold) {
  if (!bold || spans.empty()) return Cp437ToUtf8(cp437);
  std::vector<TextSpan> sorted = spans;
  std::sort(sorted.begin(), sorted.end(),
            [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
  std::string out;
  size_t at = 0;
  // With spans 0-3 and 2-5 the second begins before `at` (3) and is passed over, so the text from
  // byte 3 on stays plain. A span that runs past the text is passed over too.
  for (const TextSpan& s : sorted) {
    if (s.begin < at || s.end > cp437.size()) continue;  // overlaps the one before
    out += Cp437ToUtf8(cp437.substr(at, s.begin - at));
    out += "\x1b[1m" + Cp437ToUtf8(cp437.substr(s.begin, s.end - s.begin)) + "\x1b[0m";
    at = s.end;
  }
  return out + Cp437ToUtf8(cp437.substr(at));
}

bool WriteOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

bool WriteOutLines(const std::vector<std::string_view>& lines) {
  bool written = true;
  for (std::string_view line : lines) {
    written = written && std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
              std::fputc('\n', stdout) != EOF;
  }
  // The flush stands first in the condition so that it runs even after a failed write.
  return std::fflush(stdout) == 0 && written;
}

int Trouble(std::string_view word, std::string_view message) {
  std::fprintf(stderr, "quillaby %.*s: %.*s\n", static_cast<int>(word.size()), word.data(),
               static_cast<int>(message.size()), message.data());
  return kTrouble;
}

}  // namespace quillaby
