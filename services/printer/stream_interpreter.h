// The software printer's head: reads the byte stream of one print job as a
// dot-matrix printer with the code set `codes` would, and gives the sheets it
// fills. The nine control strings are recognised by their role, longest
// match first, wherever a control byte stands (so a user's own strings work);
// CR returns the head, LF advances one line at the spacing in force, FF goes
// to the top of the next sheet, and a line feed past the form length runs on
// to the next sheet as continuous paper does. Bytes 32-126 print as ASCII,
// 128-255 as code page 437 glyphs. A TOSHIBA printer also takes its spacing
// commands with values other than its code set's: ESC L nn sets the line
// pitch in 1/48 in, ESC E nn the character pitch in 1/120 in. Any other
// control byte, or an escape with
// the byte after it, is skipped and listed in PrintedJob::skipped.
//
// Each character advances exactly 72/CPI points and each line 72/LPI points.
// The printer starts as after a reset: 10 CPI, 6 LPI, draft.
#ifndef QUILLABY_SERVICES_PRINTER_STREAM_INTERPRETER_H_
#define QUILLABY_SERVICES_PRINTER_STREAM_INTERPRETER_H_

#include <string_view>

#include "services/printer/code_sets.h"
#include "services/printer/printed_job.h"

namespace quillaby {

// `form_length` is the sheet's length in points (paper.h), more than 0.
PrintedJob InterpretStream(std::string_view stream, const CodeSet& codes, double form_length);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_STREAM_INTERPRETER_H_
