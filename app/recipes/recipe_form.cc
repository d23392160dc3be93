/*
 * Reads fields of the current record for display and lays out the recipe card's inputs, which the
 * caller then edits with the console's Read.
 */
#include "app/recipes/recipe_form.h"

namespace quillaby {

// An unknown field is reported through Check; if that returns, the caller gets an empty text and
// can go on.
Value FieldValue(Runtime& rt, std::string_view name) {
  std::optional<Value> value = rt.area().Field(name);
  if (!value) {
    rt.Check(Status::Undefined(name));
    return Value::Character("");
  }
  return *value;
}

std::string FieldText(Runtime& rt, std::string_view name) {
  return DisplayText(FieldValue(rt, name));
}

void PlaceRecipeInputs(Runtime& rt) {
  Console& con = rt.console();
  con.Say(3, 1, "Recipe No. ");
  con.Get(3, 13, "NUMBER");
  con.Say(3, 25, "Code ");
  con.Get(3, 31, "CODE");
  con.Say(4, 1, "Main Category-- ");
  con.Get(4, 18, "CAT");
  con.Say(5, 1, "Sub-Category--- ");
  con.Get(5, 18, "SUB_CAT");
  con.Say(6, 1, "Recipe Name---- ");
  con.Get(6, 18, "NAME");
  con.Say(7, 1,
          "Ingredient's: "
          "           BY: ");
  con.Get(7, 31, "BY");
  // Ingredients 1 to 8 take rows 8 to 15 on the left.
  for (int i = 1; i <= 8; ++i) {
    con.Say(7 + i, 1, std::to_string(i));
    con.Get(7 + i, 3, "I" + std::to_string(i));
  }
  con.Say(8, 43, "9");
  con.Get(8, 45, "I9");
  // Ingredient 10 goes on row 9 and 16 on row 15, beside the left column; inputs start one column
  // further right than I9's, for the two-digit number.
  for (int i = 10; i <= 16; ++i) {
    con.Say(i - 1, 43, std::to_string(i));
    con.Get(i - 1, 46, "I" + std::to_string(i));
  }
  con.Say(16, 1, "Recipe:");
  con.Get(16, 9, "RECIPE1");
  con.Get(17, 1, "RECIPE2");
  // Each instruction line fills its row, so the next one goes on the cursor's row.
  for (int i = 3; i <= 8; ++i) con.Get(con.row(), 1, "RECIPE" + std::to_string(i));
}

}  // namespace quillaby
