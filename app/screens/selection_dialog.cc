// The selection-criteria dialog: one form, a condition text built from fixed
// templates (only the operator variables S1..S5 are substituted, so nothing
// typed ever becomes part of CONDIT), the record filter over CONDIT and the
// choice of order. It runs inside the caller's procedure frame: its variables
// are the caller's privates and stay alive for the loops that use the filter.
#include "app/screens/selection_dialog.h"

#include <string>

#include "app/screens/frames.h"
#include "platform/keys.h"
#include "services/base/text.h"

namespace quillaby {
namespace {

// Every record passes: TEST is blank in every record.
constexpr char kSelectAll[] = "TEST = \" \" ";

void DeclareCriteria(Runtime& rt) {
  MemoryVariables& vars = rt.vars();
  vars.DeclarePrivate("MEM_NUMBER", Value::Number(0));
  vars.DeclarePrivate("MEM_NUM1", Value::Number(0));
  vars.DeclarePrivate("MEM_CODE", Value::Character(std::string(4, ' ')));
  vars.DeclarePrivate("MEM_CAT", Value::Character(std::string(50, ' ')));
  vars.DeclarePrivate("MEM_SUB_CA", Value::Character(std::string(50, ' ')));
  vars.DeclarePrivate("MEM_NAME", Value::Character(std::string(50, ' ')));
  vars.DeclarePrivate("ANDOR", Value::Character("A"));
  for (const char* name : {"S1", "S2", "S3", "S4", "S5"}) {
    vars.DeclarePrivate(name, Value::Character(" ="));
  }
  vars.DeclarePrivate("LOGIC", Value::Character(""));
  vars.DeclarePrivate("VALUE", Value::Character("NO"));
  vars.DeclarePrivate("CONDIT", Value::Character(" "));
}

void DrawCriteriaForm(Runtime& rt, SelectionUse use) {
  Console& con = rt.console();
  con.Clear();
  con.ClearGets();
  Box1(rt, 1, 1, use == SelectionUse::kPrinting ? 20 : 18, 77);
  con.Say(2, 2,
          use == SelectionUse::kPrinting ? "Select Records For Printing"
                                         : "Select  records for report");
  con.Say(2, 51, Value::Date(rt.Today()));
  Line1(rt, 3, 2, 3, 76);
  con.Say(4, 2, "Enter selection criteria.....");
  con.Say(5, 2, "Press (PG DWN) key selects All records");
  con.Say(6, 2, "Press (Esc) key Returns to main menu");
  con.Say(7, 2, "You need only select the item's that you want to search by !");
  con.Say(10, 2,
          "Start Recipe No."
          "  =  ");
  con.Get(10, 23, "MEM_NUMBER");
  con.Say(con.row(), con.col() + 5,
          "Finish Recipe No."
          "  =  ");
  con.Get(con.row(), con.col(), "MEM_NUM1");
  con.Say(11, 2, "Code");
  con.Say(11, 20, "=");
  con.Get(11, 23, "MEM_CODE");
  con.Say(12, 2, "Main Catergory");
  con.Say(12, 20, "=");
  con.Get(12, 23, "MEM_CAT");
  con.Say(13, 2, "Sub-Cat.");
  con.Say(13, 20, "=");
  con.Get(13, 23, "MEM_SUB_CA");
  con.Say(14, 2, "Name");
  con.Say(14, 20, "=");
  con.Get(14, 23, "MEM_NAME");
  Line1(rt, 16, 2, 16, 76);
  con.Say(15, 20, "And/Or logic   (A/O)");
  con.Get(15, 43, "ANDOR");
  con.Say(15, 49, "!");
}

void DrawDeletionForm(Runtime& rt) {
  Console& con = rt.console();
  con.Clear();
  con.ClearGets();
  Box1(rt, 1, 1, 10, 77);
  con.Say(2, 3, "Select  records for DELETIONS");
  con.Say(2, 51, Value::Date(rt.Today()));
  Line1(rt, 3, 2, 3, 76);
  con.Say(4, 3, "Enter selection criteria.....");
  con.Say(5, 3, "Press (PgDwn) Selects all records to review for Deletion !");
  con.Say(6, 3, "Press (Esc) to Exit  to Main menu . ");
  con.Say(8, 3, "Start Recipe No.");
  con.Say(8, 21, " =");
  con.Get(8, 25, "MEM_NUMBER");
  con.Say(9, 3, "Finish Recipe No.");
  con.Say(9, 22, "=");
  con.Get(9, 25, "MEM_NUM1");
}

// The "<>" test against one blank under the setting in force: false for a
// criterion that is blank or starts with a blank.
bool Given(Runtime& rt, std::string_view variable) {
  return !TextEquals(rt.Text(variable), " ", rt.exact());
}

// Appends a template, with its "&S" operators substituted, and the connective.
void AddPiece(Runtime& rt, std::string_view piece_template, std::string_view value) {
  std::string piece;
  if (!rt.Check(ExpandMacros(piece_template, rt.context(), &piece))) return;
  rt.Assign("CONDIT", rt.Text("CONDIT") + piece + rt.Text("LOGIC"));
  rt.Assign("VALUE", value);
}

void OrderByRecipeNumber(Runtime& rt) {
  rt.Check(rt.area().SetIndex({"REC-NO", "REC-SORT"}));
  rt.Check(rt.area().GoTop());
}

}  // namespace

SelectionOutcome SelectRecords(Runtime& rt, SelectionUse use) {
  Console& con = rt.console();
  WorkArea& area = rt.area();
  DeclareCriteria(rt);
  if (use == SelectionUse::kDeletion) {
    DrawDeletionForm(rt);
  } else {
    DrawCriteriaForm(rt, use);
  }
  con.Read();

  if (con.LastKey() == key::kEsc) {
    con.Clear();
    return SelectionOutcome::kCancelled;
  }
  rt.Assign("CONDIT", " ");
  const bool joined_by_or = TextEquals(UpperText(rt.Text("ANDOR")), "O", rt.exact());
  rt.Assign("LOGIC", joined_by_or ? ".OR." : ".AND.");
  const double start = rt.Number("MEM_NUMBER");
  const double finish = rt.Number("MEM_NUM1");
  if (start != 0 && finish <= 0) AddPiece(rt, "NUMBER &S1   MEM_NUMBER", "YES");
  // A finish equal to the start means that one recipe, as a range of one.
  if (start != 0 && finish >= start) {
    AddPiece(rt, "NUMBER >=  MEM_NUMBER .AND. NUMBER <= MEM_NUM1", "YES");
  }
  if (Given(rt, "MEM_CODE")) AddPiece(rt, "UPPER(CODE) &S2 UPPER(TRIM(MEM_CODE))", "NO");
  if (Given(rt, "MEM_CAT")) AddPiece(rt, "UPPER(CAT) &S3 UPPER(TRIM(MEM_CAT))", "NO");
  if (Given(rt, "MEM_SUB_CA")) {
    AddPiece(rt, "UPPER(SUB_CAT) &S4 UPPER(TRIM(MEM_SUB_CAT))", "NO");
  }
  if (Given(rt, "MEM_NAME")) AddPiece(rt, "UPPER(NAME) &S5 UPPER(TRIM(MEM_NAME))", "NO");
  const std::string condit = rt.Text("CONDIT");
  const size_t connective = joined_by_or ? 4 : 5;
  rt.Assign("CONDIT",
            condit.substr(0, condit.size() > connective ? condit.size() - connective : 0));

  rt.set_exact(true);
  if (TextEquals(rt.Text("CONDIT"), "", rt.exact())) {
    rt.Assign("CONDIT", kSelectAll);
    OrderByRecipeNumber(rt);
  }
  rt.SetFilterTo("CONDIT");
  if (use != SelectionUse::kDeletion) rt.set_exact(false);
  if (TextEquals(rt.Text("VALUE"), "YES", rt.exact())) OrderByRecipeNumber(rt);
  rt.Check(area.GoTop());
  con.Clear();
  if (use == SelectionUse::kDeletion) Box1(rt, 12, 1, 14, 78);
  if (area.eof()) {
    con.Clear();
    Box1(rt, 10, 2, 12, 78);
    con.Say(11, 5, " The Selected Record's Cannot be found ......... ");
    con.Say(14, 5, " Hit Any Key To Continue ....");
    con.Wait(" ");
    con.Clear();
    return SelectionOutcome::kNothingSelected;
  }
  return SelectionOutcome::kSelected;
}

}  // namespace quillaby
