// The page model: what a print job left on paper. Each sheet holds the
// characters struck on it, placed on the printer's own grid (points from the
// top left of the printable area) and on a text grid (line and column counted
// from the top of the sheet and from the carriage return), so the PDF writer
// and the text writer draw the same job.
#ifndef QUILLABY_SERVICES_PRINTER_PRINTED_JOB_H_
#define QUILLABY_SERVICES_PRINTER_PRINTED_JOB_H_

#include <cstdint>
#include <string>
#include <vector>

namespace quillaby {

struct PrintedChar {
  double x = 0;            // left edge of the character cell, points
  double y = 0;            // top edge of the line, points
  double advance = 7.2;    // cell width: 72 / characters per inch
  double line_pitch = 12;  // cell height: 72 / lines per inch
  int line = 0;            // line feeds since the top of the sheet
  int column = 0;          // characters since the carriage return
  uint8_t byte = 0;        // the code page 437 byte (never a blank or a control byte)
  bool letter_quality = false;
};

struct Sheet {
  std::vector<PrintedChar> chars;  // in the order they were struck
};

// A byte or sequence the printer does not know: skipped, never fatal.
struct SkippedBytes {
  size_t offset = 0;  // where it starts in the stream
  std::string bytes;
};

struct PrintedJob {
  // Every sheet up to the last one with something on it (none for a job
  // that struck nothing: a blank sheet is not worth a file).
  std::vector<Sheet> sheets;
  std::vector<SkippedBytes> skipped;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PRINTED_JOB_H_
