#include "services/console/machine.h"

#include <cmath>
#include <string>

namespace quillaby {

bool IsColor(const Terminal& terminal) { return terminal.VideoMode() != 7; }

bool IsPrinter(PrinterPort& printer) { return printer.Status() == kPrinterReady; }

Value DiskSpace(Disk& disk, const std::vector<Value>& arguments) {
  int drive = 0;
  if (arguments.size() == 1 && arguments[0].is_numeric()) {
    double whole = std::trunc(arguments[0].number);
    // A drive number no machine has is rejected like any other unknown drive.
    drive = (whole >= 0 && whole <= 255) ? static_cast<int>(whole) : -1;
  }
  // A rejected drive has no free space to offer: 0.
  uint64_t bytes = drive < 0 ? 0 : disk.FreeBytes(drive).value_or(0);
  int digits = static_cast<int>(std::to_string(bytes).size());
  return Value::Number(static_cast<double>(bytes),
                       digits > kDefaultNumberWidth ? digits : kDefaultNumberWidth);
}

}  // namespace quillaby
