// The text writer: a printed job as plain UTF-8 text. Each sheet gives its
// lines from the top of the sheet, one per line feed, with every character at
// its column (counted from the carriage return, whatever the pitch) and the
// code page 437 bytes decoded; lines end in LF, trailing blanks are not kept,
// and each sheet ends with a form feed character, so jobs appended one after
// another still start on a sheet of their own. A character struck over
// another shows the later one.
#ifndef QUILLABY_SERVICES_PRINTER_TEXT_WRITER_H_
#define QUILLABY_SERVICES_PRINTER_TEXT_WRITER_H_

#include <string>
#include <vector>

#include "services/printer/printed_job.h"
#include "services/printer/sheet_writer.h"

namespace quillaby {

// Writes each sheet's text to `out` (which outlives the writer) as it comes.
class TextWriter : public SheetWriter {
 public:
  explicit TextWriter(ByteSink& out) : out_(out) {}

  // Fails with DOS error 29 ("text") when the sink fails.
  Status WriteSheet(const Sheet& sheet) override;
  Status Finish() override { return Status(); }

 private:
  ByteSink& out_;
  std::vector<std::string> lines_;  // kept between sheets for their room
  std::string text_;
};

// The text of a whole job.
std::string WriteText(const PrintedJob& job);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TEXT_WRITER_H_
