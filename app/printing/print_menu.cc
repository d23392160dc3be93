/*
 * Leads the user from the printer's readiness prompt to the print menu and on to a printout.
 * Printer waits for a key and then hands over to Print1, which shows the menu until the user
 * leaves it, cancels a selection or has printed recipes. The key and the typed choice pass through
 * the runtime variables KEY and CHOICE.
 */
#include "app/printing/print_menu.h"

#include "app/printing/index_listing.h"
#include "app/printing/recipe_printout.h"
#include "app/screens/frames.h"
#include "app/screens/selection_dialog.h"
#include "services/console/machine.h"

namespace quillaby {
namespace {

// Opens the recipes in recipe-number order and runs the printing selection.
// False when the user cancelled (back to the main menu).
bool PrepareRecipePrintout(Runtime& rt) {
  // The indexes are attached only if the table opened. REC-NO stands first, which makes it the
  // controlling order.
  if (rt.Check(rt.area().Use("RECIPE"))) rt.Check(rt.area().SetIndex({"REC-NO", "REC-SORT"}));
  rt.Check(rt.area().GoTop());
  if (SelectRecords(rt, SelectionUse::kPrinting) == SelectionOutcome::kCancelled) return false;
  Box1(rt, 12, 2, 14, 78);
  rt.console().Say(13, 5, " Now Processing and printing ...........");
  return true;
}

}  // namespace

void Printer(Runtime& rt) {
  ProcedureScope scope(rt, "PRINTER");
  Console& con = rt.console();
  con.Clear();
  Box1(rt, 8, 2, 16, 78);
  con.Say(10, 5, "Ready the Printer and press any key to continue,");
  con.Say(11, 5, "or press <A> to abort ...");
  rt.AssignNumber("KEY", 0);
  // The wait ends when a key was pressed and IsPrinter accepts the printer. A key pressed too
  // early is cleared and another awaited, but A still aborts then, since it is tested inside the
  // loop.
  while (rt.Number("KEY") == 0 || !IsPrinter(rt.platform().printer)) {
    rt.AssignNumber("KEY", 0);
    // A poll: F1 is an ordinary key here. Inkey() waits a few milliseconds.
    while (rt.Number("KEY") == 0) rt.AssignNumber("KEY", con.Inkey());
    if (rt.Number("KEY") == 'A' || rt.Number("KEY") == 'a') {
      con.Clear();
      return;
    }
  }
  Print1(rt);
}

void Print1(Runtime& rt) {
  ProcedureScope scope(rt, "PRINT1");
  Console& con = rt.console();
  con.Clear();
  Box1(rt, 8, 2, 10, 75);
  con.Say(9, 8, " Now Processing ........  ");
  con.Clear();
  for (;;) {
    con.SetConsole(true);
    rt.set_exact(false);
    Box1(rt, 1, 1, 23, 79);
    Line1(rt, 3, 2, 3, 78);
    con.Say(2, 10, "********* REPORT PRINTING MENU ************");
    con.Say(4, 10, "The Current Printer Selection is The : [" + rt.Text("PRINTER") + "]");
    Line1(rt, 5, 2, 5, 78);
    con.Say(con.row() + 2, 10, "   1> RECIPE PRINTING 16 CPI CARD SIZE ");
    con.Say(con.row() + 2, 10, "   2> RECIPE PRINTING 12 CPI ");
    con.Say(con.row() + 2, 10, "   3> PRINT INDEX IF RECIPES");
    con.Say(con.row() + 2, 10, "   7> RETURN TO MAIN MENU ");
    Line1(rt, 20, 2, 20, 78);
    rt.Assign("CHOICE", " ");
    con.Say(21, 10, " TYPE YOUR SELECTION --  ");
    con.Get(21, 36, "CHOICE");
    con.Read();
    const std::string choice = rt.Text("CHOICE");
    if (choice == "7") {
      con.Clear();
      return;
    }
    if (choice == "1" || choice == "2") {
      // Cancelling the selection and finishing the printout both leave the menu. Choice 3 and
      // unknown entries come back to it, and it is drawn afresh.
      if (!PrepareRecipePrintout(rt)) return;
      PrintRecipes(rt, choice == "1" ? PrintoutFormat::kCard : PrintoutFormat::kTwelveCpi);
      return;
    }
    if (choice == "3") IndexListing(rt);
  }
}

}  // namespace quillaby
