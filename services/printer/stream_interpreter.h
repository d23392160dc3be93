// The software printer's head: reads the byte stream of one print job as a
// dot-matrix printer with the code set `codes` would, and hands over each
// sheet as it is filled. The nine control strings are recognised by their
// role, longest match first, wherever a control byte stands (so a user's own
// strings work); CR returns the head, LF advances one line at the spacing in
// force, FF goes to the top of the next sheet, and a line feed past the form
// length runs on to the next sheet as continuous paper does. Bytes 32-126
// print as ASCII, 128-255 as code page 437 glyphs. A TOSHIBA printer also
// takes its spacing commands with values other than its code set's: ESC L nn
// sets the line pitch in 1/48 in, ESC E nn the character pitch in 1/120 in.
// Any other control byte, or an escape with the byte after it, is skipped.
//
// Each character advances exactly 72/CPI points and each line 72/LPI points.
// The printer starts as after a reset: 10 CPI, 6 LPI, draft.
#ifndef QUILLABY_SERVICES_PRINTER_STREAM_INTERPRETER_H_
#define QUILLABY_SERVICES_PRINTER_STREAM_INTERPRETER_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/base/status.h"
#include "services/printer/code_sets.h"
#include "services/printer/printed_job.h"

namespace quillaby {

// Reads a stream given in pieces cut anywhere (a control string may be split
// between two), holding only the sheet being filled: each finished sheet
// goes to `on_sheet` and is let go. Sheets are handed over up to the last one
// with something on it (a blank sheet only once a later one has ink; none
// for a stream that strikes nothing), so they are those a whole reading
// would give, in order.
class StreamInterpreter {
 public:
  // A failure stops the reading: Feed and Finish return it from then on.
  using SheetHandler = std::function<Status(const Sheet&)>;
  using SkipHandler = std::function<void(const SkippedBytes&)>;

  // `form_length` is the sheet's length in points (paper.h), more than 0;
  // `on_skip`, when set, gets each skipped byte or sequence.
  StreamInterpreter(const CodeSet& codes, double form_length, SheetHandler on_sheet,
                    SkipHandler on_skip = nullptr);
  ~StreamInterpreter();
  StreamInterpreter(const StreamInterpreter&) = delete;
  StreamInterpreter& operator=(const StreamInterpreter&) = delete;

  // The next piece of the stream.
  Status Feed(std::string_view bytes);
  // The end of the stream: reads what was held back and hands over the last
  // sheet with ink.
  Status Finish();

  // How many bytes or sequences were skipped so far.
  size_t skipped() const;

 private:
  class Head;
  // Reads `bytes` as far as it can be read without what follows (all of it
  // when `last`); returns how many bytes were read.
  size_t Read(std::string_view bytes, bool last);

  struct Control {
    std::string bytes;
    ControlRole role;
  };
  std::vector<Control> controls_;  // longest first
  size_t lookahead_ = 0;           // the longest sequence read at once
  PrinterFamily family_;
  std::unique_ptr<Head> head_;
  std::string held_;   // the start of a sequence cut off at the end of a piece
  size_t offset_ = 0;  // where held_, or the next piece, starts in the stream
  size_t skipped_ = 0;
  SkipHandler on_skip_;
};

// The whole job of a stream small enough to hold at once.
PrintedJob InterpretStream(std::string_view stream, const CodeSet& codes, double form_length);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_STREAM_INTERPRETER_H_
