// RECDEL: recipes picked by number are paged through one at a time, marked
// with D and unmarked with R; the final question packs the table (YES) or
// removes the marks again (NO), so no recipe leaves the task still marked.
#include "app/recipes/deletion.h"

#include <string>

#include "app/recipes/recipe_form.h"
#include "app/screens/frames.h"
#include "app/screens/selection_dialog.h"
#include "platform/keys.h"
#include "services/base/text.h"

namespace quillaby {
namespace {

// Only display: the answer field and the deletion mark's message are placed by RecDel, which
// refreshes them after each answer without redrawing this screen.
void ShowDeletionScreen(Runtime& rt) {
  Console& con = rt.console();
  Box1(rt, 2, 2, 23, 79);
  Line1(rt, 4, 3, 4, 78);
  con.Say(3, 28, " RECIPE Deleting Screen");
  con.Say(7, 3, "Record No. ");
  con.Say(7, 16, Value::Number(rt.area().recno()));  // the default numeric display, 10 wide
  con.Say(1, 70, Value::Date(rt.Today()));
  con.Say(9, 3, "Recipe No. ");
  con.Say(9, 16, FieldValue(rt, "NUMBER"));
  con.Say(9, 25, "Code " + FieldText(rt, "CODE"));
  con.Say(10, 3, "Main Category-- " + FieldText(rt, "CAT"));
  con.Say(11, 3, "Sub-Category--- " + FieldText(rt, "SUB_CAT"));
  con.Say(12, 3, "Recipe Name---- " + FieldText(rt, "NAME"));
  Line1(rt, 16, 3, 16, 78);
  con.Say(18, 3, "Instructions:");
  con.Say(19, 3, "(D) TO DELETE RECORD ; (R) TO UNDELETE RECORD ");
  con.Say(20, 3, "(A) TO ABORT DELETION PROCESS ; (Pg Dwn) selects next record. ");
  con.Say(21, 3, "(Pg Up) selects previous record");
}

bool MdelIs(Runtime& rt, std::string_view answer) {
  return TextEquals(rt.Text("MDEL"), answer, rt.exact());
}

bool MtestIs(Runtime& rt, std::string_view answer) {
  return TextEquals(rt.Text("MTEST"), answer, rt.exact());
}

}  // namespace

void RecDel(Runtime& rt) {
  ProcedureScope scope(rt, "RECDEL");
  Console& con = rt.console();
  WorkArea& area = rt.area();
  rt.Check(area.Use("RECIPE"));
  rt.Check(area.SetIndex({"REC-SORT", "REC-NO"}));
  rt.Check(area.GoTop());
  // Leaving here comes before any record is marked and before the final question.
  if (SelectRecords(rt, SelectionUse::kDeletion) != SelectionOutcome::kSelected) return;
  con.Say(13, 5, "Now Processing Records .....  ");
  con.Clear();

  // Each pass shows one record; the inner loop repeats on it until MPASS becomes 1. Moving past
  // the last record ends the paging and leads to the final question.
  while (!area.eof()) {
    ShowDeletionScreen(rt);
    rt.AssignNumber("MPASS", 0);
    rt.Assign("MDEL", " ");
    while (rt.Number("MPASS") == 0) {
      // The 36 blanks cover the 32-character message, so it vanishes once the record is unmarked.
      con.Say(1, 1, area.deleted() ? "This Record Marked for Deletion " : std::string(36, ' '));
      con.Get(21, 55, "MDEL");
      con.Read();
      // Handled before the paging keys, so D followed by Pg Dn marks the record on the screen and
      // not the one moved to.
      if (MdelIs(rt, "D") && !area.eof()) rt.Check(area.Delete());
      if (con.LastKey() == key::kPgUp) {
        rt.Check(area.Skip(-1));
        rt.AssignNumber("MPASS", 1);
      }
      if (con.LastKey() == key::kPgDn) {
        rt.Check(area.Skip(1));
        rt.AssignNumber("MPASS", 1);
      }
      rt.Assign("MDEL", UpperText(rt.Text("MDEL")));
      if (MdelIs(rt, "R")) {
        rt.AssignNumber("DEL", area.recno());
        rt.Check(area.Goto(static_cast<int64_t>(rt.Number("DEL"))));
        if (!area.eof()) rt.Check(area.Recall());
      }
      if (MdelIs(rt, "A")) {
        // One step past the last record is the end of file, which ends the outer loop. The final
        // question is still asked, so marks made before the A are packed on YES.
        rt.Check(area.GoBottom());
        rt.Check(area.Skip(1));
        rt.AssignNumber("MPASS", 1);
      }
      // Blanked so that the next Read does not start with the old answer.
      rt.Assign("MDEL", " ");
    }
  }

  con.Clear();
  rt.Assign("EXIT1", Value::Logical(false));
  while (!rt.Logical("EXIT1")) {
    // Three blanks give the answer room for YES. Any reply other than YES or NO, compared in
    // capitals, asks again.
    rt.Assign("MTEST", "   ");
    con.Say(10, 5, "Do You Want To Delete The Marked Record's (YES)or(NO)");
    con.Get(10, 59, "MTEST");
    Box1(rt, 9, 2, 11, 78);
    con.Read();
    rt.Assign("MTEST", UpperText(rt.Text("MTEST")));
    if (MtestIs(rt, "NO")) {
      con.Clear();
      Box1(rt, 14, 3, 16, 75);
      con.Say(15, 5, " processing not deleteing records ....... ");
    }
    if (MtestIs(rt, "YES") || MtestIs(rt, "NO")) rt.Assign("EXIT1", Value::Logical(true));
  }
  if (MtestIs(rt, "YES")) {
    con.Clear();
    Box1(rt, 14, 3, 16, 75);
    con.Say(15, 5, " RECORD'S ARE NOW BEING DELETED ......... ");
    rt.Check(area.Pack());
  }
  // Reached after both answers: on NO it takes the marks off, while on YES the pack has already
  // run.
  rt.Check(area.RecallAll());
  con.Clear();
}

}  // namespace quillaby
