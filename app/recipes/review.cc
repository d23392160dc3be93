// RECSORT runs the selection dialog, then the review (RECIPE11, task 2) or
// the view and edit form (task 3), told apart by the main menu's CHOICE.
// Both page through the selection with one read per recipe, driven by MPASS,
// MPASS1 and MDEL.
#include "app/recipes/review.h"

#include <string>

#include "app/recipes/recipe_form.h"
#include "app/screens/selection_dialog.h"
#include "platform/keys.h"
#include "services/base/text.h"

namespace quillaby {
namespace {

// Every recipe field is written with Say, so this screen only displays them. The one input is
// MDEL, which gives the Read in PageThroughSelection something to wait on.
void ShowReviewScreen(Runtime& rt) {
  Console& con = rt.console();
  con.Say(0, 1, "Record No. ");
  con.Say(0, 11, Value::Number(rt.area().recno(), 7));
  con.Say(0, 70, Value::Date(rt.Today()));
  con.Say(1, 25, " Recipe Display Screen");
  con.Say(2, 1, "Recipe No. ");
  con.Say(2, 14, FieldValue(rt, "NUMBER"));
  con.Say(2, 25, "Code ");
  con.Say(2, 40, FieldValue(rt, "CODE"));
  con.Say(3, 1, "Main Category-- ");
  con.Say(3, 18, FieldValue(rt, "CAT"));
  con.Say(4, 1, "Sub-Category--- ");
  con.Say(4, 18, FieldValue(rt, "SUB_CAT"));
  con.Say(5, 1, "Recipe Name---- ");
  con.Say(5, 18, FieldValue(rt, "NAME"));
  con.Say(6, 1, std::string("Ingredient's: ") + "          BY: " + FieldText(rt, "BY"));
  // The ingredients stand in two columns over rows 7 to 14: I1 to I8 use row 6 + i at the left, I9
  // to I16 row i - 2 at the right, so I1 and I9 share row 7, and I8 and I16 row 14.
  for (int i = 1; i <= 8; ++i) {
    con.Say(6 + i, 1, " " + std::to_string(i));
    con.Say(6 + i, 4, FieldValue(rt, "I" + std::to_string(i)));
  }
  con.Say(7, 43, "9");
  for (int i = 10; i <= 15; ++i) con.Say(i - 2, 43, std::to_string(i));
  con.Say(14, 43, "i16");
  for (int i = 9; i <= 16; ++i) con.Say(i - 2, 46, FieldValue(rt, "I" + std::to_string(i)));
  con.Say(15, 1, "Recipe: " + FieldText(rt, "RECIPE1"));
  for (int i = 2; i <= 8; ++i) con.Say(14 + i, 1, FieldValue(rt, "RECIPE" + std::to_string(i)));
  con.Say(24, 1, "Instr: (Esc) END,(Pg Up) go Up , (Pg Dwn) go Down");
  con.Get(24, 51, "MDEL");
}

void ShowEditScreen(Runtime& rt) {
  Console& con = rt.console();
  con.Say(0, 1, "Record No. ");
  con.Say(0, 12, Value::Number(rt.area().recno(), 7));
  con.Say(0, 72, Value::Date(rt.Today()));
  con.Say(1, 28, " RECIPE Viewing and Editing SCREEN ");
  PlaceRecipeInputs(rt);
  con.Say(24, 1, "Instr: (Esc) END,(Pg Up) go Up , (Pg Dwn) go Down");
  con.Get(24, 51, "MDEL");
}

// One recipe per read; returns when the selection is passed (true) or on
// Esc or "A" (false).
bool PageThroughSelection(Runtime& rt, void (*show)(Runtime&)) {
  Console& con = rt.console();
  WorkArea& area = rt.area();
  rt.Check(area.GoTop());
  con.Clear();
  while (!area.eof()) {
    // MPASS at 1 ends the wait for this recipe; MPASS1 at 2 says that a paging key has already
    // moved the record. Both must go back to 0 for each recipe shown.
    rt.AssignNumber("MPASS", 0);
    rt.AssignNumber("MPASS1", 0);
    rt.Assign("MDEL", " ");
    show(rt);
    rt.Assign("MDEL", " ");
    while (rt.Number("MPASS") == 0) {
      con.Read();
      if (con.LastKey() == key::kPgUp) {
        rt.AssignNumber("MPASS", 1);
        rt.AssignNumber("MPASS1", 2);
        rt.Check(area.Skip(-1));
        // Drops a letter typed before the paging key: after "a" and then Pg Up, the test for "A"
        // below sees a blank and the paging goes on.
        rt.Assign("MDEL", " ");
      }
      if (con.LastKey() == key::kEsc) return false;
      if (con.LastKey() == key::kPgDn) {
        rt.AssignNumber("MPASS", 1);
        rt.AssignNumber("MPASS1", 2);
        rt.Check(area.Skip(1));
        rt.Assign("MDEL", " ");
      }
      rt.Assign("MDEL", UpperText(rt.Text("MDEL")));
      if (TextEquals(rt.Text("MDEL"), "A", rt.exact())) {
        rt.AssignNumber("MPASS", 1);
        return false;
      }
      // Any other key that ends the read, such as Enter, moves on one recipe. Without this test Pg
      // Up from the fifth recipe would go to the fourth and straight back to the fifth.
      if (rt.Number("MPASS1") != 2) {
        rt.AssignNumber("MPASS", 1);
        rt.Check(area.Skip(1));
      }
    }
  }
  return true;
}

}  // namespace

// The scope must stay open through the paging: the dialog declares its criteria as privates of
// RECSORT, and the filter still reads them.
void RecSort(Runtime& rt) {
  ProcedureScope scope(rt, "RECSORT");
  WorkArea& area = rt.area();
  rt.Check(area.Use("RECIPE"));
  // REC-SORT, built on CAT, is named first; the dialog puts REC-NO first instead when only recipe
  // numbers, or no criteria, were entered.
  rt.Check(area.SetIndex({"REC-SORT", "REC-NO"}));
  const bool review = TextEquals(rt.Text("CHOICE"), "2", rt.exact());
  if (SelectRecords(rt, review ? SelectionUse::kReview : SelectionUse::kSearch) !=
      SelectionOutcome::kSelected) {
    return;
  }
  if (review) {
    Recipe11(rt);
    rt.console().Clear();
    return;
  }
  if (TextEquals(rt.Text("CHOICE"), "3", rt.exact())) {
    // Passing the end of the selection clears the form here; after Esc or "A" it stays for the
    // caller to clear.
    if (PageThroughSelection(rt, ShowEditScreen)) rt.console().Clear();
  }
}

// The result is dropped because RecSort clears the screen however the review ended.
void Recipe11(Runtime& rt) {
  ProcedureScope scope(rt, "RECIPE11");
  PageThroughSelection(rt, ShowReviewScreen);
}

}  // namespace quillaby
