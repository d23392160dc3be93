/*
 * Gathers bytes in line_ across calls of Feed and hands each finished line to the sink through
 * Emit; Finish comes last, for a line without an LF.
 */
#include "app/exchange/line_splitter.h"

namespace quillaby {

bool LineSplitter::Emit() {
  ++number_;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  bool go_on = sink_(line_, number_);
  line_.clear();
  return go_on;
}

bool LineSplitter::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view piece = bytes.substr(0, end);
    if (line_.size() + piece.size() > max_line_ + 1) {  // +1: the CR of a CRLF
      // number_ counts finished lines, so the one being gathered is one further.
      error_ = {number_ + 1, "a line longer than " + std::to_string(max_line_) + " bytes"};
      return false;
    }
    line_.append(piece);
    if (end == std::string_view::npos) return true;
    if (!Emit()) return false;
    bytes.remove_prefix(end + 1);
  }
  return true;
}

bool LineSplitter::Finish() { return line_.empty() || Emit(); }

}  // namespace quillaby
