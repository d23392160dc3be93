// RECIPE1 and RECIPE: the start-up (logon text, configuration, colours, path,
// index rebuild) and the main menu loop that dispatches the task codes.
#include "app/shell/main_menu.h"

#include <string>

#include "app/config/config_menu.h"
#include "app/printing/print_menu.h"
#include "app/recipes/deletion.h"
#include "app/recipes/new_recipe.h"
#include "app/recipes/review.h"
#include "app/screens/frames.h"
#include "app/shell/help.h"
#include "app/shell/list_of_codes.h"
#include "services/base/text.h"
#include "services/console/machine.h"
#include "services/tables/file_lock.h"

namespace quillaby {
namespace {

// The text of a variable used as "&NAME" in a command argument. A missing
// variable or one that is not text is reported and gives nothing.
bool MacroArgument(Runtime& rt, std::string_view name, std::string* text) {
  const Value* value = rt.vars().Find(name);
  if (value == nullptr) {
    rt.Check(Status::Undefined(name));
    return false;
  }
  if (!value->is_character()) {
    rt.Check(Status::TypeConflict("&"));
    return false;
  }
  *text = value->text;
  return true;
}

void CloseDatabases(Runtime& rt) { rt.Check(rt.areas().CloseAll()); }

bool ChoiceIs(Runtime& rt, std::string_view code) {
  return TextEquals(rt.Text("CHOICE"), code, rt.exact());
}

bool UpperChoiceIs(Runtime& rt, std::string_view code) {
  return TextEquals(UpperText(rt.Text("CHOICE")), code, rt.exact());
}

void DrawMainMenu(Runtime& rt) {
  Console& con = rt.console();
  Box1(rt, 2, 2, 24, 78);
  Line1(rt, 4, 3, 4, 77);
  con.Say(3, 10, "*** RECIPE MANAGEMENT PROGRAM *** ");
  con.Say(3, 52, Value::Date(rt.Today()));
  con.Say(5, 10, "   1> ENTER NEW RECIPE  ");
  con.Say(7, 10, "   2> REVIEW RECIPE OR RECIPES ");
  con.Say(9, 10, "   3> SEARCH FOR RECIPE AND VIEW AND EDIT");
  con.Say(11, 10, "   5> PRINT RECIPES ");
  con.Say(13, 10, "   A> EXIT BACK TO DOS ");
  con.Say(15, 10, "   B> DELETE RECIPE . ");
  con.Say(17, 10, "   C> Set Confiquration,Printer,Color,Path .");
  con.Say(19, 10, "   P> DISPLAY LIST OF CODES");
  con.Say(21, 10, " F1> To display list of error codes & Logon Message");
  Line1(rt, 22, 3, 22, 77);
  con.Say(23, 3, " Enter Your Choice (type in task code) --  ");
}

void StartUp(Runtime& rt) {
  Console& con = rt.console();
  con.SetBell(false);
  con.Clear();
  con.QOut("");
  con.QOut("       QUILLABY -- RECIPE FILE MANAGEMENT");
  con.QOut("       VERSION 1.01     SEPT. 29, 1986");
  con.QOut("");
  con.Inkey(20);
  con.Clear();
  if (!rt.files().Exists("CONFIG.MEM")) {
    Config1(rt);
  } else {
    rt.RestoreFrom("CONFIG");
  }
  std::string color;
  if (IsColor(rt.platform().terminal)) {
    if (MacroArgument(rt, "MCOLOR1", &color)) con.SetColor(color);
  } else {
    con.SetColor("");
  }
  std::string path;
  if (MacroArgument(rt, "MPATH", &path)) rt.files().SetPath(path);
  Box1(rt, 10, 1, 12, 78);
  con.Say(11, 5, " Now Processing ...........  ");
  // What a copy of the program stopped in the middle of a PACK or an index
  // build left behind goes before the tables are opened.
  for (const std::string& dir : rt.files().Directories()) {
    RemoveLeftoverReplacements(rt.files().file_system(), dir);
  }
  rt.Check(rt.area().Use("RECIPE"));
  rt.area().PrepareIndexes({{"NUMBER", "REC-NO"}, {"CAT", "REC-SORT"}});
  rt.Check(rt.area().IndexOn("NUMBER", "REC-NO"));
  rt.Check(rt.area().IndexOn("CAT", "REC-SORT"));
  con.Clear();
  CloseDatabases(rt);
  con.Clear();
}

}  // namespace

void Recipe1(Runtime& rt) {
  ProcedureScope scope(rt, "RECIPE1");
  Recipe(rt);
}

void Recipe(Runtime& rt) {
  ProcedureScope scope(rt, "RECIPE");
  rt.set_help_procedure(Help);
  Console& con = rt.console();
  StartUp(rt);
  for (;;) {
    con.SetDelimiterChars("::");
    con.SetDelimiters(true);
    con.SetIntensity(true);
    rt.set_exact(false);
    rt.vars().DeclarePublic("HELP_CODE");
    rt.Assign("HELP_CODE", "01");
    DrawMainMenu(rt);
    rt.Assign("CHOICE", " ");
    con.Get(23, 52, "CHOICE");
    con.Read();
    if (ChoiceIs(rt, "1")) {
      con.Clear();
      con.SetDelimiters(false);
      RecFind(rt);
      con.SetDelimiters(true);
      CloseDatabases(rt);
      con.Clear();
    } else if (ChoiceIs(rt, "2")) {
      RecSort(rt);
      CloseDatabases(rt);
      con.Clear();
    } else if (ChoiceIs(rt, "3")) {
      con.Clear();
      con.SetDelimiters(false);
      RecSort(rt);
      con.SetDelimiters(true);
      CloseDatabases(rt);
      con.Clear();
    } else if (UpperChoiceIs(rt, "P")) {
      con.Clear();
      RecDes(rt);
    } else if (ChoiceIs(rt, "5")) {
      con.Clear();
      Printer(rt);
      rt.EndPrintJob();  // one print job per task
      CloseDatabases(rt);
      con.Clear();
    } else if (UpperChoiceIs(rt, "A")) {
      con.Clear();
      CloseDatabases(rt);
      con.SetColor("");
      con.ClearFrom(0, 0);
      // Shown before the terminal is given back: where there is no alternate
      // screen to leave (TERM=linux, vt100) the cleared screen is what stays.
      con.Present();
      rt.Quit(0);
    } else if (UpperChoiceIs(rt, "B")) {
      con.Clear();
      RecDel(rt);
      CloseDatabases(rt);
      con.Clear();
    } else if (UpperChoiceIs(rt, "C")) {
      con.Clear();
      Config1(rt);
      CloseDatabases(rt);
      rt.RestoreFrom("CONFIG");
      con.Clear();
    }
  }
}

}  // namespace quillaby
