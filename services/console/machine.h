// Machine queries: ISCOLOR(), ISPRINTER(), DISKSPACE(). Each answers at once
// and changes nothing; none reports an error.
#ifndef QUILLABY_SERVICES_CONSOLE_MACHINE_H_
#define QUILLABY_SERVICES_CONSOLE_MACHINE_H_

#include <vector>

#include "platform/disk.h"
#include "platform/printer_port.h"
#include "platform/terminal.h"
#include "services/tables/value.h"

namespace quillaby {

bool IsColor(const Terminal& terminal);  // video mode 7 is monochrome
bool IsPrinter(PrinterPort& printer);    // status byte exactly 90h
// Numeric, no decimals, width 10 (wider when the figure has more digits).
// One numeric argument picks the drive (its integer part); anything else
// measures the default drive. A drive that is rejected gives 0.
Value DiskSpace(Disk& disk, const std::vector<Value>& arguments = {});

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_MACHINE_H_
