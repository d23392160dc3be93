// The page model: what a print job leaves on paper. Each sheet holds the
// characters struck on it as runs, placed on the printer's own grid (points
// from the top left of the printable area) and on a text grid (line and
// column counted from the top of the sheet and from the carriage return), so
// the PDF writer and the text writer draw the same job.
#ifndef QUILLABY_SERVICES_PRINTER_PRINTED_JOB_H_
#define QUILLABY_SERVICES_PRINTER_PRINTED_JOB_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillaby {

// Characters struck one cell after another on one line, at one pitch, line
// spacing and quality: byte i of the run sits at x + i * advance, column + i.
// A blank inside a run is a cell the head passed without striking (it hides
// nothing struck there before); a run neither starts nor ends with one.
struct PrintedRun {
  double x = 0;            // left edge of the first cell, points
  double y = 0;            // top edge of the line, points
  double advance = 7.2;    // cell width: 72 / characters per inch
  double line_pitch = 12;  // cell height: 72 / lines per inch
  int line = 0;            // line feeds since the top of the sheet
  int column = 0;          // characters since the carriage return
  uint32_t start = 0;      // the run's code page 437 bytes in Sheet::bytes
  uint32_t length = 0;
  bool letter_quality = false;
};

struct Sheet {
  std::vector<PrintedRun> runs;  // in the order they were struck
  std::string bytes;             // the runs' bytes, one after another

  bool empty() const { return runs.empty(); }
  std::string_view BytesOf(const PrintedRun& run) const {
    return std::string_view(bytes).substr(run.start, run.length);
  }
};

// A byte or sequence the printer does not know: skipped, never fatal.
struct SkippedBytes {
  size_t offset = 0;  // where it starts in the stream
  std::string bytes;
};

// A whole job at once, for streams small enough to hold (tests, fuzzing).
struct PrintedJob {
  // Every sheet up to the last one with something on it (none for a job
  // that struck nothing: a blank sheet is not worth a file).
  std::vector<Sheet> sheets;
  std::vector<SkippedBytes> skipped;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PRINTED_JOB_H_
