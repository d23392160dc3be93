// Platform: the stand-ins for the PC that the runtime is built on.
#ifndef QUILLABY_PLATFORM_PLATFORM_H_
#define QUILLABY_PLATFORM_PLATFORM_H_

#include "platform/clock.h"
#include "platform/command_processor.h"
#include "platform/disk.h"
#include "platform/file_system.h"
#include "platform/printer_port.h"
#include "platform/terminal.h"

namespace quillaby {

struct Platform {
  Terminal& terminal;
  Clock& clock;
  PrinterPort& printer;
  Disk& disk;
  CommandProcessor& command_processor;
  FileSystem& files;
  // How many threads one table command may use.
  unsigned processors = 1;
};

}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_PLATFORM_H_
