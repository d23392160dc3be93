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

#include "services/printer/printed_job.h"

namespace quillaby {

std::string WriteText(const PrintedJob& job);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TEXT_WRITER_H_
