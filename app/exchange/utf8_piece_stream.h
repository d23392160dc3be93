// Utf8PieceStream: a text that comes in pieces, as a std::streambuf for a
// parser that reads a character at a time. Each piece is checked to be
// UTF-8, line by line, before any of it is read: the first line that is not
// stops the text there, and error() names it. A byte order mark at the
// start is left out. Lines are counted as the text passes, so that an
// error at a place the reader has just passed can name its line.
#ifndef QUILLABY_APP_EXCHANGE_UTF8_PIECE_STREAM_H_
#define QUILLABY_APP_EXCHANGE_UTF8_PIECE_STREAM_H_

#include <functional>
#include <streambuf>
#include <string>

#include "app/exchange/read_error.h"

namespace quillaby {

class Utf8PieceStream : public std::streambuf {
 public:
  // Gives the next piece of the text; an empty one at its end.
  using Pieces = std::function<std::string()>;

  explicit Utf8PieceStream(Pieces next) : next_(std::move(next)) {}
  Utf8PieceStream(const Utf8PieceStream&) = delete;
  Utf8PieceStream& operator=(const Utf8PieceStream&) = delete;

  // The line (1-based) of the byte at `offset` from the start of the text
  // as read (without its byte order mark), for an offset in the piece being
  // read. The one byte before it, where a parser that has read a character
  // ahead and stepped back may report an error, counts as on the piece's
  // first line: such a character (the end of a number) is no line end.
  int LineAt(size_t offset) const;

  // Checks the rest of the text without passing it on, so that a line that
  // is not UTF-8 anywhere in it shows in error(), whatever stopped the reader.
  void CheckRest();

  // "invalid UTF-8" with its line once a piece held a line that was not.
  const ReadError& error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  // The checked text of the next piece in *out; false at the end.
  bool NextChecked(std::string* out);

  Pieces next_;
  std::string carry_;  // a character cut at the end of the last piece
  int checked_lines_ = 1;
  bool at_start_ = true;
  bool finished_ = false;
  ReadError error_;
  std::string piece_;  // the text being read
  size_t piece_start_ = 0;
  int piece_line_ = 1;  // the line it starts on
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_UTF8_PIECE_STREAM_H_
