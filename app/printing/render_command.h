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

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "services/printer/code_sets.h"
#include "services/printer/paper.h"

namespace quillaby {

struct RenderOptions {
  const PrinterCodeSet* printer = nullptr;  // the codes, else those of `config`
  std::optional<std::string> config;        // else CONFIG.MEM in the working directory
  std::optional<Paper> paper;               // else the default paper
  std::optional<bool> text;                 // else text when `out` ends in .txt
  bool list_unknown = false;
  std::string in;
  std::string out;
};

// Returns the exit status: 0; 1 when a file cannot be read or written, with
// a one-line message naming it on standard error.
int RunRenderCommand(FileSystem& fs, const RenderOptions& options);

}  // namespace quillaby

#endif  // QUILLABY_APP_PRINTING_RENDER_COMMAND_H_
