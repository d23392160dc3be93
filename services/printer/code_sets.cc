#include "services/printer/code_sets.h"

#include "services/base/text.h"

namespace quillaby {
namespace {

// Each string is written byte by byte; adjacent literals keep a hex escape
// from swallowing the character after it ("\x1B" "E10" is ESC E 1 0).
// OKIDATA CPI16RES is a lone escape byte, as stored files have it; the
// printouts send byte 30 in its place (see app/printing/recipe_printout.h).
// clang-format off
constexpr std::array<PrinterCodeSet, 4> kSets = {{
    //           MRESET          CPI16           CPI16RES        CPI12           CPI10
    //           LPI8            LPI6            DRAFT1          LETTER1
    {"EPSONFX", {"\x1B" "@",     "\x0F",         "\x12",         "\x1B" "M",     "\x1B" "P",
                 "\x1B" "0",     "\x1B" "2",     "\x1B" "H",     "\x1B" "G"}},
    {"TOSHIBA", {"\x1B\x1A" "I", "\x1B" "[",     "\x1B" "]",     "\x1B" "E10",   "\x1B" "E12",
                 "\x1B" "L06",   "\x1B" "L08",   "\x1B" "*0",    "\x1B" "*1"}},
    {"OKIDATA", {"\x1B\x18",     "\x1D",         "\x1B",         "\x1C",         "\x1E",
                 "\x1B" "8",     "\x1B" "6",     "\x1B" "0",     "\x1B" "1"}},
    {"NECP3",   {"\x1B" "#A",    "\x0F",         "\x12",         "\x1B" "M",     "\x1B" "P",
                 "\x1B" "0",     "\x1B" "2",     "\x1B" "H",     "\x1B" "G"}},
}};
// clang-format on

}  // namespace

const PrinterCodeSet& PrinterCodeSetFor(int answer) { return kSets.at(answer - 1); }

const PrinterCodeSet* PrinterCodeSetNamed(std::string_view printer) {
  const std::string name = UpperText(TrimRight(printer));
  for (const PrinterCodeSet& set : kSets) {
    if (set.printer == name) return &set;
  }
  return nullptr;
}

CodeSet CodeSet::Of(const PrinterCodeSet& set) {
  CodeSet out;
  out.printer = set.printer;
  for (size_t i = 0; i < set.codes.size(); ++i) out.codes[i] = set.codes[i];
  return out;
}

PrinterFamily FamilyOf(std::string_view printer) {
  std::string name = UpperText(TrimRight(printer));
  if (name == "TOSHIBA") return PrinterFamily::kToshiba;
  if (name == "OKIDATA") return PrinterFamily::kOkidata;
  return PrinterFamily::kEscP;
}

}  // namespace quillaby
