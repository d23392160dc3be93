// The code set in force, read from a configuration store (CONFIG.MEM): the
// variable PRINTER and the nine control strings, whatever they hold.
#ifndef QUILLABY_SERVICES_PRINTER_CODE_SET_FILE_H_
#define QUILLABY_SERVICES_PRINTER_CODE_SET_FILE_H_

#include <string>

#include "platform/file_system.h"
#include "services/base/status.h"
#include "services/printer/code_sets.h"

namespace quillaby {

// Fails as the MEM reader does for a missing or damaged file, and with
// "  Undefined NAME" when the store lacks a variable of the set or holds
// something other than text in it.
Status ReadCodeSetFile(FileSystem& fs, const std::string& path, CodeSet* codes);

// The same for CONFIG.MEM in the working directory, found whatever the
// letter case of its name, as the program finds it.
Status ReadWorkingCodeSet(FileSystem& fs, CodeSet* codes);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_CODE_SET_FILE_H_
