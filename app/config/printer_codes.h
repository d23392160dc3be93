// TOSHIBA and the printer list: filling one of the four printer code sets
// (services/printer/code_sets.h) into public variables. A set is the printer
// type name PRINTER and nine control strings, always filled as one unit.
// Choosing a set sends nothing to the printer.
#ifndef QUILLABY_APP_CONFIG_PRINTER_CODES_H_
#define QUILLABY_APP_CONFIG_PRINTER_CODES_H_

#include "services/printer/code_sets.h"
#include "services/runtime/runtime.h"

namespace quillaby {

// Declares PRINTER and the nine control strings public and fills them with `set`.
void FillPrinterCodes(Runtime& rt, const PrinterCodeSet& set);

// TOSHIBA: the first-run default set.
void Toshiba(Runtime& rt);

// The printer list of the configuration menu (choice 1): asks until an
// answer from 1 to 4 is given, then fills the chosen set. Runs inside CONFIG1
// (its answer MPRINT1 is one of CONFIG1's working variables).
void PrinterList(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_CONFIG_PRINTER_CODES_H_
