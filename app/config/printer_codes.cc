#include "app/config/printer_codes.h"

#include "app/shell/frames.h"
#include "services/tables/value.h"

namespace quillaby {
namespace {

// Each string is written byte by byte; adjacent literals keep a hex escape
// from swallowing the character after it ("\x1B" "E10" is ESC E 1 0).
// OKIDATA CPI16RES is a lone escape byte, as stored files have it; the
// printouts send byte 30 in its place (see recipe_printout.h).
constexpr std::array<PrinterCodeSet, 4> kSets = {{
    {"EPSONFX",
     {"\x1B" "@", "\x0F", "\x12", "\x1B" "M", "\x1B" "P", "\x1B" "0", "\x1B" "2", "\x1B" "H",
      "\x1B" "G"}},
    {"TOSHIBA",
     {"\x1B\x1A" "I", "\x1B" "[", "\x1B" "]", "\x1B" "E10", "\x1B" "E12", "\x1B" "L06",
      "\x1B" "L08", "\x1B" "*0", "\x1B" "*1"}},
    {"OKIDATA",
     {"\x1B\x18", "\x1D", "\x1B", "\x1C", "\x1E", "\x1B" "8", "\x1B" "6", "\x1B" "0",
      "\x1B" "1"}},
    {"NECP3",
     {"\x1B" "#A", "\x0F", "\x12", "\x1B" "M", "\x1B" "P", "\x1B" "0", "\x1B" "2", "\x1B" "H",
      "\x1B" "G"}},
}};

}  // namespace

const PrinterCodeSet& PrinterCodeSetFor(int answer) { return kSets.at(answer - 1); }

void FillPrinterCodes(Runtime& rt, const PrinterCodeSet& set) {
  rt.vars().DeclarePublic("PRINTER");
  for (std::string_view name : kPrinterCodeNames) rt.vars().DeclarePublic(name);
  rt.Assign("PRINTER", set.printer);
  for (size_t i = 0; i < kPrinterCodeNames.size(); ++i) {
    rt.Assign(kPrinterCodeNames[i], set.codes[i]);
  }
}

void Toshiba(Runtime& rt) {
  ProcedureScope scope(rt, "TOSHIBA");
  FillPrinterCodes(rt, PrinterCodeSetFor(2));
}

void PrinterList(Runtime& rt) {
  Console& con = rt.console();
  con.Clear();
  for (;;) {
    rt.Assign("MPRINT1", " ");
    Box1(rt, 13, 1, 23, 37);
    con.Say(14, 5, "Select Printer from list below!");
    Line1(rt, 15, 2, 15, 36);
    con.Say(17, 5, "1> EPSON MX,FX PRINTERS ");
    con.Say(18, 5, "2> TOHSIBA PRINTER");
    con.Say(19, 5, "3> OKIDATA PRINTER");
    con.Say(20, 5, "4> NEC P2,P3 PRINTER");
    Line1(rt, 21, 2, 21, 36);
    con.Say(22, 5, "Make Selection: ");
    con.Get(22, 21, "MPRINT1");
    con.Read();
    const std::string answer = rt.Text("MPRINT1");
    if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '4') {
      FillPrinterCodes(rt, PrinterCodeSetFor(answer[0] - '0'));
      return;
    }
  }
}

}  // namespace quillaby
