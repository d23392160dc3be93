// RECFIND: the number screen settles a free recipe number, a blank record is
// appended carrying it, and the entry screen fills in the card in place.
#include "app/recipes/new_recipe.h"

#include <cmath>
#include <string>

#include "app/recipes/recipe_form.h"
#include "app/screens/frames.h"
#include "platform/keys.h"

namespace quillaby {
namespace {

constexpr int kHighestRecipeNumber = 9999;  // what the four-digit NUMBER field holds

// The lowest recipe number from 1 that no record carries (marked ones
// included), or 0 when every number up to 9999 is taken. Walks the table in
// recipe-number order, which must be in force.
int LowestFreeNumber(Runtime& rt) {
  WorkArea& area = rt.area();
  int candidate = 1;
  if (!rt.Check(area.GoTop())) return 0;
  while (!area.eof() && candidate <= kHighestRecipeNumber) {
    const std::optional<Value> number = area.Field("NUMBER");
    if (!number) break;
    if (number->number == candidate) {
      ++candidate;
    } else if (number->number > candidate) {
      break;
    }
    if (!rt.Check(area.Skip(1))) return 0;
  }
  return candidate <= kHighestRecipeNumber ? candidate : 0;
}

void DrawNumberScreen(Runtime& rt) {
  Console& con = rt.console();
  Line1(rt, 12, 3, 12, 76);
  Box1(rt, 10, 2, 20, 77);
  con.Say(11, 10, "Select .or. Leave Computer Select Recipe Number ");
  con.Say(13, 4, "To abort .or. quit this selection Hit (Esc)");
  con.Say(15, 5, " Enter Recipe no. (0 to quit) ");
  con.Get(15, 36, "NEXT_NO", "9999");
  con.Say(17, 5, "Press Return to accept number displayed ");
}

void DrawEntryScreen(Runtime& rt) {
  Console& con = rt.console();
  con.Say(1, 28, " RECIPE ENTRY SCREEN ");
  con.Say(0, 1, "Record No. ");
  con.Say(0, 12, Value::Number(rt.area().recno(), 7));
  con.Say(0, 72, Value::Date(rt.Today()));
  PlaceRecipeInputs(rt);
  con.Say(24, 1, "Instruction's: (PgDwn) to end. ! ");
}

}  // namespace

void RecFind(Runtime& rt) {
  ProcedureScope scope(rt, "RECFIND");
  Console& con = rt.console();
  WorkArea& area = rt.area();
  rt.Check(area.Use("RECIPE"));
  rt.Check(area.SetIndex({"REC-NO", "REC-SORT"}));
  rt.Check(area.GoBottom());
  rt.AssignNumber("NEXT_NO", area.Field("NUMBER").value_or(Value::Number(0)).number);
  con.Clear();
  con.SetBell(false);
  rt.Assign("EXITING", Value::Logical(false));
  while (!rt.Logical("EXITING")) {
    con.Clear();
    rt.AssignNumber("NEXT_NO", rt.Number("NEXT_NO") + 1);
    // The field holds four digits: past 9999 the proposal wraps to the lowest free number.
    bool none_free = false;
    if (rt.Number("NEXT_NO") > kHighestRecipeNumber) {
      const int free_number = LowestFreeNumber(rt);
      none_free = free_number == 0;
      rt.AssignNumber("NEXT_NO", free_number);
    }
    DrawNumberScreen(rt);
    if (none_free) con.Say(19, 5, "No recipe number is free.");
    con.Read();
    if (con.LastKey() == key::kEsc) {
      con.Clear();
      return;
    }
    // Checked as the field will store it: whole numbers only.
    rt.AssignNumber("NEXT_NO", std::round(rt.Number("NEXT_NO")));
    if (rt.Number("NEXT_NO") == 0) {
      rt.Assign("EXITING", Value::Logical(true));
      continue;
    }
    rt.Check(area.Seek(Value::Number(rt.Number("NEXT_NO"))));
    con.Clear();
    if (!area.eof()) {
      con.QOut("Number all ready in use! \a");
      continue;
    }
    rt.Check(area.AppendBlank());
    rt.Check(area.Replace("NUMBER", Value::Number(rt.Number("NEXT_NO"))));
    DrawEntryScreen(rt);
    con.Read();
  }
}

}  // namespace quillaby
