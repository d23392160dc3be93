// Word wrapping of running text onto lines of given widths, and joining such
// lines back into running text.
//
// The two are inverse: a line is broken at a blank only when it then holds
// less than its width, and a word too long for a line is cut with the line
// filled to its width, so a full line always continues in the middle of a
// word. That is also how text typed into the entry screen's instruction
// lines continues, since typing moves on past a field's end.
#ifndef QUILLABY_APP_EXCHANGE_TEXT_WRAP_H_
#define QUILLABY_APP_EXCHANGE_TEXT_WRAP_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillaby {

// Fills at most `max_lines` lines (line i at most width(i) characters) from
// `text`, the first beginning with the blanks it begins with; what does not
// fit is returned in *rest (empty when all fit).
std::vector<std::string> WrapText(std::string_view text, const std::function<int(int)>& width,
                                  int max_lines, std::string* rest);

// Running text from lines (trailing blanks ignored, blank lines skipped): a
// line that fills its width runs on into the next, others meet it with one blank.
std::string JoinLines(std::span<const std::string> lines, const std::function<int(int)>& width);
// The same appended to *out.
void AppendJoinedLines(std::span<const std::string> lines, const std::function<int(int)>& width,
                       std::string* out);

// The last blank in `text` at or before `from` that is not next to another
// blank and not at its start (a reader that joins lines with one blank gives
// a break there back, where one in a run of blanks would be shortened), or
// npos.
size_t LastSingleBlank(std::string_view text, size_t from);

// Breaks `text` at blanks into lines of at most `width` characters; a word
// longer than that stands alone on a longer line, since a reader joins
// lines with a blank. A single blank is broken at rather than a run of
// them, which that joining would shorten. The lines carry no leading or
// trailing blanks.
std::vector<std::string> FlowText(std::string_view text, int width);
// The same lines as views into `text`, in *lines (emptied first).
void FlowLines(std::string_view text, size_t width, std::vector<std::string_view>* lines);

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_TEXT_WRAP_H_
