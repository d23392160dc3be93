// PrinterPort: LPT1. Where the bytes go on Linux is the environment variable
// QUILLABY_PRINTER: a regular file (appended, always ready), a character
// device (written as is), or "|command" (piped to the command, one job per
// task); unset, the file LPT1.PRN in the working directory. A destination
// that cannot be opened is a printer that is not ready. The software
// printer's destinations (*.pdf, *.txt, pdf|command) are ports of
// services/printer/printer_choice.h.
#ifndef QUILLABY_PLATFORM_PRINTER_PORT_H_
#define QUILLABY_PLATFORM_PRINTER_PORT_H_

#include <cstdint>
#include <string_view>

namespace quillaby {

inline constexpr uint8_t kPrinterReady = 0x90;

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // The BIOS printer status byte (90h: selected, not busy, no error).
  virtual uint8_t Status() = 0;
  // Writes every byte or fails; returns 0, or the errno of the failure.
  virtual int Write(std::string_view bytes) = 0;
  // Ends the current print job (closes a pipe and checks its command's exit);
  // returns 0, or an errno-style failure code. Nothing to do when no job is open.
  virtual int EndJob() = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_PRINTER_PORT_H_
