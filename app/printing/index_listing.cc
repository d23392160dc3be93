/*
 * Asks the user to ready the printer, prints the report form over the recipes in REC-SORT order,
 * then ejects the page and puts the output settings and tables back.
 */
#include "app/printing/index_listing.h"

#include "app/printing/recipe_printout.h"
#include "app/printing/report_form.h"
#include "app/screens/frames.h"

namespace quillaby {

void IndexListing(Runtime& rt) {
  Console& con = rt.console();
  con.Clear();
  if (rt.Check(rt.area().Use("RECIPE"))) rt.Check(rt.area().SetIndex({"REC-SORT"}));
  Box1(rt, 9, 1, 12, 78);
  con.Say(10, 5, "Make sure that the printer is turned on ");
  con.Say(11, 6, "Make sure that the Printer is Aligned ");
  con.Wait("");
  // Printer output is switched on just for the control strings, and off again before the screen is
  // redrawn.
  con.SetPrint(true);
  SendControl(rt, "MRESET");
  SendControl(rt, "CPI12");
  con.SetPrint(false);
  con.Clear();
  Box1(rt, 11, 1, 13, 78);
  con.Say(12, 15, "Printing Report ........ ");
  con.SetConsole(false);
  rt.Check(PrintReportForm(rt, "RECIPE"));
  con.Eject();
  con.SetPrint(true);
  SendControl(rt, "MRESET");
  con.SetMargin(0);
  con.SetPrint(false);
  con.SetConsole(true);
  rt.Check(rt.areas().CloseAll());
  con.Clear();
}

}  // namespace quillaby
