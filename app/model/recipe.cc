/*
 * Converts recipe cards to and from the fixed-width records of the recipe table. RecipeLayout::Of
 * looks up each recipe field's place in a table once, and the record methods then copy bytes
 * straight at those offsets, so a layout fits only records arranged like that table's.
 * RecipeFields lists the fields with their expected widths.
 */
#include "app/model/recipe.h"

#include <algorithm>

#include "services/base/text.h"

namespace quillaby {

int IngredientWidth(int line) { return line < 8 ? 39 : 34; }
int InstructionWidth(int line) { return line == 0 ? 71 : 79; }

// Field names count from 1 while the arrays count from 0, so ingredients[0] is I1. The 31 widths
// add up to 1407 bytes.
std::vector<FieldInfo> RecipeFields() {
  std::vector<FieldInfo> f = {
      {"NUMBER", 'N', kRecipeNumberWidth, 0}, {"CODE", 'C', kRecipeCodeWidth, 0},
      {"CAT", 'C', kRecipeCategoryWidth, 0},  {"SUB_CAT", 'C', kRecipeCategoryWidth, 0},
      {"NAME", 'C', kRecipeNameWidth, 0},     {"BY", 'C', kRecipeAuthorWidth, 0}};
  for (int i = 0; i < kRecipeIngredientLines; ++i) {
    f.push_back({"I" + std::to_string(i + 1), 'C', IngredientWidth(i), 0});
  }
  for (int i = 0; i < kRecipeInstructionLines; ++i) {
    f.push_back({"RECIPE" + std::to_string(i + 1), 'C', InstructionWidth(i), 0});
  }
  f.push_back({"TEST", 'C', 1, 0});
  return f;
}

Status RecipeLayout::Of(const DbfTable& table, RecipeLayout* out) {
  bool complete = true;
  // A missing field or a wrong type only clears `complete`; one test after the last lookup reports
  // it. Offsets and widths come from the table itself, not from the constants.
  auto slot = [&](std::string_view name, char type) {
    int i = table.FieldIndex(name);
    if (i < 0 || table.fields()[i].type != type) {
      complete = false;
      return Slot{};
    }
    return Slot{table.offsets()[i], table.fields()[i].width};
  };
  RecipeLayout layout;
  layout.number_ = slot("NUMBER", 'N');
  layout.code_ = slot("CODE", 'C');
  layout.category_ = slot("CAT", 'C');
  layout.sub_category_ = slot("SUB_CAT", 'C');
  layout.name_ = slot("NAME", 'C');
  layout.author_ = slot("BY", 'C');
  for (int i = 0; i < kRecipeIngredientLines; ++i) {
    layout.ingredients_[i] = slot("I" + std::to_string(i + 1), 'C');
  }
  for (int i = 0; i < kRecipeInstructionLines; ++i) {
    layout.instructions_[i] = slot("RECIPE" + std::to_string(i + 1), 'C');
  }
  // *out is assigned only past this test, so a failure leaves the caller's layout as it was.
  if (!complete) return Status::Database("not a recipe table");
  *out = layout;
  return Status();
}

Recipe RecipeLayout::FromRecord(const char* record) const {
  Recipe r;
  FromRecordInto(record, &r);
  return r;
}

void RecipeLayout::FromRecordInto(const char* record, Recipe* r) const {
  auto text = [record](const Slot& s, std::string* to) {
    std::string_view field(record + s.offset, s.width);
    to->assign(field.substr(0, TrimmedLength(field)));
  };
  r->number =
      static_cast<int>(DecodeNumber(std::string_view(record + number_.offset, number_.width)));
  text(code_, &r->code);
  text(category_, &r->category);
  text(sub_category_, &r->sub_category);
  text(name_, &r->name);
  text(author_, &r->author);
  for (int i = 0; i < kRecipeIngredientLines; ++i) text(ingredients_[i], &r->ingredients[i]);
  for (int i = 0; i < kRecipeInstructionLines; ++i) text(instructions_[i], &r->instructions[i]);
}

std::string RecipeLayout::ToRecord(const Recipe& recipe, std::string blank) const {
  ToRecordInto(recipe, &blank);
  return blank;
}

// The bytes are written in place and *record is not grown, so it must already have the full length
// of a record of the layout's table.
void RecipeLayout::ToRecordInto(const Recipe& recipe, std::string* record) const {
  // A long value is cut to the field. A short one is filled up with blanks, which also wipes the
  // rest of an older, longer text: "Stew" in a field of 50 is followed by 46 blanks.
  auto put = [record](const Slot& s, std::string_view value) {
    const size_t width = static_cast<size_t>(s.width);
    const size_t kept = std::min(value.size(), width);
    char* field = record->data() + s.offset;
    std::copy_n(value.data(), kept, field);
    std::fill_n(field + kept, width - kept, ' ');
  };
  std::string number;
  // A number that cannot be encoded is stored as asterisks, "****" at width 4.
  if (!EncodeNumber(recipe.number, number_.width, 0, &number)) number.assign(number_.width, '*');
  put(number_, number);
  put(code_, recipe.code);
  put(category_, recipe.category);
  put(sub_category_, recipe.sub_category);
  put(name_, recipe.name);
  put(author_, recipe.author);
  for (int i = 0; i < kRecipeIngredientLines; ++i) put(ingredients_[i], recipe.ingredients[i]);
  for (int i = 0; i < kRecipeInstructionLines; ++i) put(instructions_[i], recipe.instructions[i]);
}

}  // namespace quillaby
