// Recipe: one recipe card as the recipe table holds it, and its mapping to
// and from a table record. The field widths are those every screen and
// printout relies on; texts are held without their trailing blanks, and
// RecipeToRecord pads (or cuts) each one to its field.
#ifndef QUILLABY_APP_MODEL_RECIPE_H_
#define QUILLABY_APP_MODEL_RECIPE_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "services/base/status.h"
#include "services/tables/dbf_table.h"

namespace quillaby {

inline constexpr int kRecipeNumberWidth = 4;
inline constexpr int kRecipeHighestNumber = 9999;
inline constexpr int kRecipeCodeWidth = 4;
inline constexpr int kRecipeCategoryWidth = 50;  // CAT and SUB_CAT
inline constexpr int kRecipeNameWidth = 50;
inline constexpr int kRecipeAuthorWidth = 40;
inline constexpr int kRecipeIngredientLines = 16;
inline constexpr int kRecipeInstructionLines = 8;

// I1-I8 are 39 wide, I9-I16 34 (line is 0-based).
int IngredientWidth(int line);
// RECIPE1 is 71 wide (it shares its row with "Recipe:"), the others 79.
int InstructionWidth(int line);

struct Recipe {
  int number = 0;
  std::string code;
  std::string category;
  std::string sub_category;
  std::string name;
  std::string author;
  std::array<std::string, kRecipeIngredientLines> ingredients;
  std::array<std::string, kRecipeInstructionLines> instructions;
};

// The recipe table's fields in the order of the entry screen, then TEST
// (one character, always blank).
std::vector<FieldInfo> RecipeFields();

// Where each recipe field sits in a table's records, found by name, so a
// table whose fields are in another order maps as well.
class RecipeLayout {
 public:
  // Fails with "  Database error not a recipe table" when a field is missing
  // or is not of its type.
  static Status Of(const DbfTable& table, RecipeLayout* out);

  Recipe FromRecord(const char* record) const;
  // The same into *recipe, whose texts keep the room they have: reading
  // many records into one Recipe allocates nothing once it has grown.
  void FromRecordInto(const char* record, Recipe* recipe) const;
  // A record (no deletion mark) of `blank` bytes with the recipe's fields.
  std::string ToRecord(const Recipe& recipe, std::string blank) const;
  // The recipe's fields written over those of *record, a record of the
  // table; its other bytes stay as they are.
  void ToRecordInto(const Recipe& recipe, std::string* record) const;

 private:
  struct Slot {
    int offset = 0;
    int width = 0;
  };
  Slot number_, code_, category_, sub_category_, name_, author_;
  std::array<Slot, kRecipeIngredientLines> ingredients_;
  std::array<Slot, kRecipeInstructionLines> instructions_;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_MODEL_RECIPE_H_
