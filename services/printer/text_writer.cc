/*
 * Runs are laid over one another as code page 437 bytes, one string per line, and turned into
 * UTF-8 only when the sheet is complete, so that a column stays one byte while runs are placed.
 */
#include "services/printer/text_writer.h"

#include "services/base/cp437.h"

namespace quillaby {

Status TextWriter::WriteSheet(const Sheet& sheet) {
  size_t used = 0;  // lines of this sheet
  for (const PrintedRun& run : sheet.runs) {
    const size_t line_number = static_cast<size_t>(run.line);
    if (lines_.size() <= line_number) lines_.resize(line_number + 1);
    for (; used <= line_number; ++used) lines_[used].clear();
    std::string& line = lines_[line_number];
    const size_t end = static_cast<size_t>(run.column) + run.length;
    if (line.size() < end) line.resize(end, ' ');
    const std::string_view bytes = sheet.BytesOf(run);
    for (size_t i = 0; i < bytes.size(); ++i) {
      // A blank strikes nothing: "x z" over "abc" leaves "xbz".
      if (bytes[i] != ' ') line[run.column + i] = bytes[i];
    }
  }
  text_.clear();
  for (size_t i = 0; i < used; ++i) {
    for (char byte : lines_[i]) text_ += cp437::Utf8Of(static_cast<uint8_t>(byte));
    text_ += '\n';
  }
  text_ += '\f';
  if (out_.Write(text_) != 0) return Status::Dos(kDosWriteFault, "text");
  return Status();
}

std::string WriteText(const PrintedJob& job) {
  std::string text;
  StringSink sink(&text);
  TextWriter writer(sink);
  for (const Sheet& sheet : job.sheets) (void)writer.WriteSheet(sheet);
  return text;
}

}  // namespace quillaby
