// LineSplitter: cuts a byte stream, fed in pieces of any size, into lines
// (without their LF or CRLF), holding at most one line at a time, so memory
// stays bounded whatever the size of the file. A line longer than the limit
// is an error rather than a buffer that grows with it.
#ifndef QUILLABY_APP_EXCHANGE_LINE_SPLITTER_H_
#define QUILLABY_APP_EXCHANGE_LINE_SPLITTER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/exchange/read_error.h"

namespace quillaby {

class LineSplitter {
 public:
  // Gets each line and its number; returning false stops the splitting.
  using LineSink = std::function<bool(std::string_view line, int number)>;

  LineSplitter(size_t max_line, LineSink sink) : max_line_(max_line), sink_(std::move(sink)) {}

  // False when the sink stopped or a line is too long (error() says which).
  bool Feed(std::string_view bytes);
  bool Finish();  // the last line, when the stream does not end with LF
  const ReadError& error() const { return error_; }

 private:
  bool Emit();

  size_t max_line_;
  LineSink sink_;
  std::string line_;
  int number_ = 0;
  ReadError error_;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_LINE_SPLITTER_H_
