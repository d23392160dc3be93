/*
 * Breaks running text into lines and joins lines into text. WrapText and AppendJoinedLines share a
 * convention: a line filled to its width runs on into the next with nothing between, a shorter one
 * ends at a blank. Both must therefore be given the same widths. FlowLines serves readers that
 * join lines with a blank, so it cuts no word, and prefers the breaks LastSingleBlank finds.
 */
#include "app/exchange/text_wrap.h"

#include "services/base/text.h"

namespace quillaby {

namespace {

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, const std::function<int(int)>& width,
                                  int max_lines, std::string* rest) {
  std::vector<std::string> lines;
  // Text of blanks only gives no lines and an empty rest.
  if (TrimmedLength(text) == 0) text = {};
  while (!text.empty() && static_cast<int>(lines.size()) < max_lines) {
    size_t w = static_cast<size_t>(width(static_cast<int>(lines.size())));
    if (TrimmedLength(text) <= w) {
      lines.push_back(TrimRight(text));
      text = {};
      break;
    }
    // The last blank that leaves the line shorter than its width.
    size_t cut = text.rfind(' ', w - 1);
    while (cut != std::string_view::npos && cut > 0 && text[cut - 1] == ' ') --cut;
    // A cut of 0 means only blanks come before the word: two blanks and "abcdef" at width 5 fill a
    // line up to "abc" and leave "def".
    if (cut == std::string_view::npos || cut == 0) {
      lines.push_back(std::string(text.substr(0, w)));  // full: runs on mid-word
      // A word exactly the width long leaves its blank at the start of the
      // next line, where joining keeps it.
      text.remove_prefix(w);
    } else {
      lines.push_back(std::string(text.substr(0, cut)));
      text = TrimLeft(text.substr(cut));
    }
  }
  *rest = std::string(TrimLeft(text));
  return lines;
}

std::string JoinLines(std::span<const std::string> lines, const std::function<int(int)>& width) {
  std::string out;
  AppendJoinedLines(lines, width, &out);
  return out;
}

void AppendJoinedLines(std::span<const std::string> lines, const std::function<int(int)>& width,
                       std::string* out) {
  const size_t start = out->size();
  bool runs_on = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line(lines[i].data(), TrimmedLength(lines[i]));
    // Leading blanks are kept here: "abc" and " de" at width 3 give back "abc de".
    if (runs_on) {
      out->append(line);
    } else if (!TrimLeft(line).empty()) {
      // Measured from `start`, so text already in *out gets no blank after it.
      if (out->size() > start) out->push_back(' ');
      out->append(TrimLeft(line));
    }
    runs_on = !line.empty() && static_cast<int>(line.size()) >= width(static_cast<int>(i));
  }
}

size_t LastSingleBlank(std::string_view text, size_t from) {
  size_t blank = text.rfind(' ', from);
  while (blank != std::string_view::npos && blank > 0 &&
         (text[blank - 1] == ' ' || (blank + 1 < text.size() && text[blank + 1] == ' '))) {
    blank = text.rfind(' ', blank - 1);
  }
  // In "a  b c" the blank at 4 is found from 5, but none from 3, as the two blanks there touch.
  return blank == 0 ? std::string_view::npos : blank;
}

std::vector<std::string> FlowText(std::string_view text, int width) {
  std::vector<std::string_view> views;
  FlowLines(text, static_cast<size_t>(width), &views);
  return std::vector<std::string>(views.begin(), views.end());
}

// Looks for a blank up to index `width` itself, so a line may be full: "abc de" at width 3 gives
// "abc" and "de", where WrapText would begin the second line with the blank.
void FlowLines(std::string_view text, size_t width, std::vector<std::string_view>* lines) {
  lines->clear();
  text = TrimLeft(text);
  while (!text.empty()) {
    if (TrimmedLength(text) <= width) {
      lines->push_back(text.substr(0, TrimmedLength(text)));
      break;
    }
    // Not in a run of blanks while a single blank is left to break at.
    size_t cut = LastSingleBlank(text, width);
    if (cut == std::string_view::npos) cut = text.rfind(' ', width);
    // No blank within the width: the long word runs to the first blank after it, or to the end.
    if (cut == std::string_view::npos || cut == 0) cut = text.find(' ');
    if (cut == std::string_view::npos) cut = text.size();
    std::string_view line = text.substr(0, cut);
    lines->push_back(line.substr(0, TrimmedLength(line)));
    text = TrimLeft(text.substr(cut));
  }
}

}  // namespace quillaby
