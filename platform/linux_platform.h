// LinuxPlatform: the real machine for main(). Owns the ncursesw terminal, the
// system clock, the printer port (the one given, else the LinuxPrinterPort
// named by QUILLABY_PRINTER), the disk of the working directory and the
// command processor stand-in, and hands them out as a Platform.
//
//   std::string error;
//   auto machine = LinuxPlatform::Open(&error);
//   if (!machine) { fprintf(stderr, "%s\n", error.c_str()); return 1; }
//   Run(machine->platform());
//   machine->terminal().Restore();
#ifndef QUILLABY_PLATFORM_LINUX_PLATFORM_H_
#define QUILLABY_PLATFORM_LINUX_PLATFORM_H_

#include <memory>
#include <string>

#include "platform/clock_linux.h"
#include "platform/disk_linux.h"
#include "platform/dos_commands.h"
#include "platform/file_system_linux.h"
#include "platform/platform.h"
#include "platform/printer_port_linux.h"
#include "platform/processors.h"
#include "platform/terminal_linux.h"

namespace quillaby {

class LinuxPlatform {
 public:
  // Nothing, with `error` set, when the terminal cannot be taken over.
  static std::unique_ptr<LinuxPlatform> Open(std::string* error,
                                             std::unique_ptr<PrinterPort> printer = nullptr) {
    std::unique_ptr<LinuxTerminal> terminal = LinuxTerminal::Open(error);
    if (!terminal) return nullptr;
    if (!printer) {
      printer = std::make_unique<LinuxPrinterPort>(LinuxPrinterPort::DestinationFromEnvironment());
    }
    return std::unique_ptr<LinuxPlatform>(
        new LinuxPlatform(std::move(terminal), std::move(printer)));
  }
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  Platform platform() {
    return Platform{*terminal_, clock_, *printer_, disk_, commands_, files_, UsableProcessors()};
  }
  LinuxTerminal& terminal() { return *terminal_; }
  PrinterPort& printer() { return *printer_; }

 private:
  LinuxPlatform(std::unique_ptr<LinuxTerminal> terminal, std::unique_ptr<PrinterPort> printer)
      : terminal_(std::move(terminal)), printer_(std::move(printer)) {}

  std::unique_ptr<LinuxTerminal> terminal_;
  LinuxClock clock_;
  std::unique_ptr<PrinterPort> printer_;
  LinuxDisk disk_;
  DosCommands commands_;
  LinuxFileSystem files_;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_LINUX_PLATFORM_H_
