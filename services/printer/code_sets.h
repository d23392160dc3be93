// Printer code sets: the printer type name PRINTER and the nine control
// strings the program keeps for it, each tied to what it makes the printer
// do. The printouts send them by variable name; the software printer reads a
// stream by the same table, so both agree on what every string means.
#ifndef QUILLABY_SERVICES_PRINTER_CODE_SETS_H_
#define QUILLABY_SERVICES_PRINTER_CODE_SETS_H_

#include <array>
#include <string>
#include <string_view>

namespace quillaby {

// What each control string does, in the order of kPrinterCodeNames.
enum class ControlRole {
  kReset,         // MRESET: back to 10 CPI, 6 LPI, draft, not condensed
  kCondensed,     // CPI16: condensed printing on
  kCondensedOff,  // CPI16RES: back to the pitch in force before
  kTwelveCpi,     // CPI12
  kTenCpi,        // CPI10
  kEightLpi,      // LPI8
  kSixLpi,        // LPI6
  kDraft,         // DRAFT1
  kLetterQuality  // LETTER1
};

// The nine control-string variables.
inline constexpr std::array<std::string_view, 9> kPrinterCodeNames = {
    "MRESET", "CPI16", "CPI16RES", "CPI12", "CPI10", "LPI8", "LPI6", "DRAFT1", "LETTER1"};

// One of the four sets the program offers.
struct PrinterCodeSet {
  std::string_view printer;               // the value of PRINTER
  std::array<std::string_view, 9> codes;  // the bytes of each kPrinterCodeNames variable
};

// The set of answer 1 (EPSON) to 4 (NEC) of the printer list; 2 is TOSHIBA.
const PrinterCodeSet& PrinterCodeSetFor(int answer);

// The offered set whose PRINTER is `printer` (EPSONFX, TOSHIBA, OKIDATA,
// NECP3, any case), or nullptr.
const PrinterCodeSet* PrinterCodeSetNamed(std::string_view printer);

// A code set as a user's configuration holds it: any strings at all.
struct CodeSet {
  std::string printer;
  std::array<std::string, 9> codes;

  static CodeSet Of(const PrinterCodeSet& set);
  const std::string& code(ControlRole role) const { return codes[static_cast<size_t>(role)]; }
};

// How the printer family turns condensed printing into a pitch: the ESC/P
// printers (EPSONFX, NECP3, and any printer name the program does not know)
// condense 10 CPI to 17.14 and 12 CPI to 20; TOSHIBA and OKIDATA always
// print condensed at 17.14, and on OKIDATA choosing 10 or 12 CPI ends
// condensed printing (its three pitch codes are one choice).
enum class PrinterFamily { kEscP, kToshiba, kOkidata };
PrinterFamily FamilyOf(std::string_view printer);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_CODE_SETS_H_
