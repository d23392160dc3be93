// PrintoutRecord: the files a run's printing made, in the order made, so
// that the program can name them once it has given back the terminal.
#ifndef QUILLABY_SERVICES_PRINTER_PRINTOUT_RECORD_H_
#define QUILLABY_SERVICES_PRINTER_PRINTOUT_RECORD_H_

#include <string>
#include <vector>

namespace quillaby {

struct PrintoutRecord {
  std::vector<std::string> printed;  // a printout file of its own per job
  std::vector<std::string> kept;     // jobs kept unprinted (UNPRINTED.PRN, ...)
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_PRINTOUT_RECORD_H_
