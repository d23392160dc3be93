// WriteRecipeTable: recipes appended to the RECIPE.DBF of the working
// directory through the table services, as a test's starting point.
#ifndef QUILLABY_TESTS_LIB_RECIPE_TABLE_H_
#define QUILLABY_TESTS_LIB_RECIPE_TABLE_H_

#include <map>
#include <string>
#include <vector>

namespace quillaby {

// A recipe's number and the texts of whichever fields are named (the other
// fields stay blank); a marked recipe carries the deletion mark.
struct TestRecipe {
  int number = 0;
  std::map<std::string, std::string> texts;
  bool marked = false;
};

// Appends `recipes` in order; then, when `indexed`, builds REC-NO (on NUMBER)
// and REC-SORT (on CAT) as start-up does. Failures fail the test.
void WriteRecipeTable(const std::vector<TestRecipe>& recipes, bool indexed = true);

}  // namespace quillaby

#endif  // QUILLABY_TESTS_LIB_RECIPE_TABLE_H_
