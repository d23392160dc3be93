// The printer port for a QUILLABY_PRINTER destination:
//   "*.pdf"        each job rendered to a PDF file of its own (NumberedFileOutput);
//   "*.txt"        each job rendered to plain text, appended whole to that file;
//   "pdf|command"  each job rendered to PDF and piped to the command;
//   anything else  the raw byte stream, as LinuxPrinterPort describes.
// Rendered jobs use the default paper (paper.h) and the code set of
// CONFIG.MEM in the working directory. Print commands' error output and
// rendering failures are appended to kPrinterLog there; a rendered job that
// fails is kept there as kUnprintedJob (numbered, never replaced).
#ifndef QUILLABY_SERVICES_PRINTER_PRINTER_CHOICE_H_
#define QUILLABY_SERVICES_PRINTER_PRINTER_CHOICE_H_

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/printer_port.h"
#include "services/printer/printout_record.h"

namespace quillaby {

inline constexpr char kPrinterLog[] = "PRINTER.LOG";
inline constexpr char kUnprintedJob[] = "UNPRINTED.PRN";

// `fs` holds the printouts, the log and CONFIG.MEM, and outlives the port.
// The printout files written and the jobs kept are added to `record` when
// there is one (it outlives the port too).
std::unique_ptr<PrinterPort> OpenPrinterPort(FileSystem& fs, const std::string& destination,
                                             PrintoutRecord* record = nullptr);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PRINTER_CHOICE_H_
