/*
 * Fills the RECIPE table of the current directory through a work area of its own, closed at the
 * end so that the code under test can open the files itself.
 */
#include "tests/lib/recipe_table.h"

#include "services/tables/file_locator.h"
#include "services/tables/work_area.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {

void WriteRecipeTable(const std::vector<TestRecipe>& recipes, bool indexed) {
  FileLocator locator(TestFiles());
  WorkArea area(locator);
  ASSERT_OK(area.Use("RECIPE"));
  for (const TestRecipe& recipe : recipes) {
    // The new blank record becomes the current one, which the Replace and Delete calls below act
    // on.
    ASSERT_OK(area.AppendBlank());
    ASSERT_OK(area.Replace("NUMBER", Value::Number(recipe.number)));
    for (const auto& [field, text] : recipe.texts) {
      ASSERT_OK(area.Replace(field, Value::Character(text))) << field;
    }
    if (recipe.marked) {
      ASSERT_OK(area.Delete());
    }
  }
  if (indexed) {
    ASSERT_OK(area.IndexOn("NUMBER", "REC-NO"));
    ASSERT_OK(area.IndexOn("CAT", "REC-SORT"));
  }
  ASSERT_OK(area.Close());
}

}  // namespace quillaby
