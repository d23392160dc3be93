// `quillaby render`: renders a captured printer stream (an LPT1.PRN, a .prn
// file) to PDF or plain text with the software printer.
//
//   quillaby render [--printer EPSONFX|TOSHIBA|OKIDATA|NECP3 | --config CONFIG.MEM]
//                   [--paper letter|a4|fanfold|card] [--format pdf|text] [--unknown] IN OUT
//
// The code set comes from --printer, from the store named by --config, or
// else from CONFIG.MEM in the working directory. The paper defaults as for
// the program's print jobs (QUILLABY_PAPER, the system's paper, Letter); the
// format is text when OUT ends in .txt, else PDF. IN is read in pieces and
// each sheet drawn as it fills, so memory does not grow with the stream; a
// stream longer than 256 MB (an input that never ends, such as /dev/zero) is
// refused. OUT is written beside itself and replaced only when whole.
// Bytes the printer does not know are skipped; their number is reported on
// standard error, and --unknown lists each one with its offset as it is met.
#ifndef QUILLABY_APP_PRINTING_RENDER_COMMAND_H_
#define QUILLABY_APP_PRINTING_RENDER_COMMAND_H_

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quillaby {

// `args` are the words after "render". Returns the exit status: 0; 1 when a
// file cannot be read or written, with a one-line message naming it on
// standard error; 2 on a usage error, with the usage line on standard error.
int RunRenderCommand(FileSystem& fs, const std::vector<std::string>& args);

}  // namespace quillaby

#endif  // QUILLABY_APP_PRINTING_RENDER_COMMAND_H_
