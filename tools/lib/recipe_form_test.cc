/*
 * Checks the committed report form twice: against freshly generated bytes, and by decoding it and
 * comparing the fields with values written out here. Because those values don't come from
 * RecipeForm, changing the form and regenerating the file still fails until they are changed too.
 */
#include "tools/lib/recipe_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

TEST(RecipeForm, CommittedFormIsWhatTheGeneratorWrites) {
  ScratchDirectory dir(ScratchDirectory::Mode::kStayPut);
  ASSERT_OK(WriteRecipeForm(TestFiles(), dir.path()));
  const std::string generated = ReadFileBytes(dir.Path("RECIPE.FRM"));
  const std::string committed =
      ReadFileBytes(std::string(QUILLABY_SOURCE_DIR) + "/data/RECIPE.FRM");
  // Stops before the comparison and decoding if the file is empty or cut short.
  ASSERT_EQ(committed.size(), kFrmFileSize);
  EXPECT_TRUE(committed == generated);

  FrmForm form;
  ASSERT_OK(DecodeFrm(committed, "RECIPE.FRM", &form));
  EXPECT_EQ(form.page_heading, "RECIPE INDEX");
  EXPECT_EQ(form.page_width, 96);
  EXPECT_EQ(form.lines_per_page, 60);
  EXPECT_EQ(form.left_margin, 0);
  // Must hold before the loop below indexes four columns.
  ASSERT_EQ(form.columns.size(), 4u);
  const char* contents[] = {"NUMBER", "CODE", "CAT", "NAME"};
  const char* headings[] = {"No.", "Code", "Main Category", "Recipe Name"};
  const int widths[] = {4, 4, 30, 40};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(form.columns[i].contents, contents[i]);
    EXPECT_EQ(form.columns[i].heading, headings[i]);
    EXPECT_EQ(form.columns[i].width, widths[i]);
    EXPECT_FALSE(form.columns[i].total);
  }
}

}  // namespace
}  // namespace quillaby
