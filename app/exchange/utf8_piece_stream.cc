/*
 * Feeds a stream reader from pieces of text, each checked as UTF-8 before it is passed on.
 * underflow asks NextChecked for a piece when the last is used up; NextChecked holds back a
 * character cut at the end and joins it to the next piece. Checking and reading keep separate line
 * counts, since the check runs ahead of the reader.
 */
#include "app/exchange/utf8_piece_stream.h"

#include <algorithm>
#include <cstdint>

#include "app/exchange/text_encoding.h"

namespace quillaby {

namespace {

// Where the character cut off at the end of `text` starts, if one is: a
// piece may end inside a character, which then waits for the next piece.
size_t CompleteUpTo(const std::string& text) {
  // "a\xE2\x82" gives 1, as \xE2 opens three bytes and two are there. A stray continuation byte
  // counts as complete and is left for the check to reject.
  size_t size = text.size();
  for (size_t i = size; i > 0 && size - i < 4; --i) {
    auto byte = static_cast<uint8_t>(text[i - 1]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return size - (i - 1) < length ? i - 1 : size;
  }
  return size;
}

}  // namespace

bool Utf8PieceStream::NextChecked(std::string* out) {
  while (!finished_) {
    std::string text = next_();
    if (text.empty()) {
      finished_ = true;
      if (!carry_.empty()) error_ = {checked_lines_, "invalid UTF-8"};
      return false;
    }
    if (!carry_.empty()) text.insert(0, carry_);
    size_t complete = CompleteUpTo(text);
    carry_.assign(text, complete);
    text.resize(complete);
    for (size_t pos = 0; pos < text.size();) {
      size_t end = text.find('\n', pos);
      std::string_view line =
          std::string_view(text).substr(pos, end == std::string::npos ? end : end - pos);
      if (!IsAscii(line) && !IsValidUtf8(line)) {
        error_ = {checked_lines_, "invalid UTF-8"};
        finished_ = true;
        return false;
      }
      // The line goes on in the next piece, so it is not counted yet.
      if (end == std::string::npos) break;
      ++checked_lines_;
      pos = end + 1;
    }
    // Only part of a character so far. underflow reads piece_[0], so empty text is not handed on,
    // and at_start_ stays set for a mark cut in two.
    if (text.empty()) continue;
    if (at_start_ && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    at_start_ = false;
    if (text.empty()) continue;
    *out = std::move(text);
    return true;
  }
  return false;
}

void Utf8PieceStream::CheckRest() {
  std::string ignored;
  while (NextChecked(&ignored)) {
  }
}

Utf8PieceStream::int_type Utf8PieceStream::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  std::string next;
  if (!NextChecked(&next)) return traits_type::eof();
  // Both counts take in the old piece, so they must move before piece_ is replaced.
  piece_line_ += static_cast<int>(std::count(piece_.begin(), piece_.end(), '\n'));
  piece_start_ += piece_.size();
  piece_ = std::move(next);
  setg(piece_.data(), piece_.data(), piece_.data() + piece_.size());
  return traits_type::to_int_type(piece_[0]);
}

int Utf8PieceStream::LineAt(size_t offset) const {
  // Also keeps the subtraction below from going under 0.
  if (offset <= piece_start_) return piece_line_;
  size_t length = std::min(offset - piece_start_, piece_.size());
  return piece_line_ + static_cast<int>(std::count(
                           piece_.begin(), piece_.begin() + static_cast<long>(length), '\n'));
}

}  // namespace quillaby
