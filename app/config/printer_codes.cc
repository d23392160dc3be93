/*
 * Copies a numbered printer code set into public variables, either set 2 as the default or the one
 * the user picks from a list.
 */
#include "app/config/printer_codes.h"

#include "app/screens/frames.h"
#include "services/tables/value.h"

namespace quillaby {

void FillPrinterCodes(Runtime& rt, const PrinterCodeSet& set) {
  rt.vars().DeclarePublic("PRINTER");
  for (std::string_view name : kPrinterCodeNames) rt.vars().DeclarePublic(name);
  rt.Assign("PRINTER", set.printer);
  // Names and codes are paired by position, so both must keep the same order.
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
      // The set number is the digit itself, '3' giving set 3, so the list must keep the numbering
      // of PrinterCodeSetFor. The test above keeps it from 1 to 4.
      FillPrinterCodes(rt, PrinterCodeSetFor(answer[0] - '0'));
      return;
    }
  }
}

}  // namespace quillaby
