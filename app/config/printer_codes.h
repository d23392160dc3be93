// TOSHIBA and the printer list: the four printer code sets. A set is the
// printer type name PRINTER and nine control strings, always filled as one
// unit into public variables. Choosing a set sends nothing to the printer.
#ifndef QUILLABY_APP_CONFIG_PRINTER_CODES_H_
#define QUILLABY_APP_CONFIG_PRINTER_CODES_H_

#include <array>
#include <string_view>

#include "services/runtime/runtime.h"

namespace quillaby {

// The nine control-string variables, in the order of PrinterCodeSet::codes.
inline constexpr std::array<std::string_view, 9> kPrinterCodeNames = {
    "MRESET", "CPI16", "CPI16RES", "CPI12", "CPI10", "LPI8", "LPI6", "DRAFT1", "LETTER1"};

struct PrinterCodeSet {
  std::string_view printer;  // the value of PRINTER
  std::array<std::string_view, 9> codes;  // the bytes of each kPrinterCodeNames variable
};

// The set of answer 1 (EPSON) to 4 (NEC) of the printer list; 2 is TOSHIBA.
const PrinterCodeSet& PrinterCodeSetFor(int answer);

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
