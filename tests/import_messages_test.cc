// The import's messages about a file it cannot take: what is wrong, in
// words, and text from the file with its control bytes shown as escapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

TEST(ImportMessagesTest, WhatIsWrongWithAFileInWords) {
  ScratchDirectory scratch;
  ASSERT_OK(WriteSuppliedTables(TestFiles(), "."));
  std::filesystem::create_directory("recipes");
  WriteFileBytes("header.mmf", "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n");
  // The first heading holds ESC ] 0 ; and BEL, the sequence that sets a terminal's window title.
  // Printed raw it would act on the user's terminal, so the expected message spells the two
  // control bytes as \x1b and \x07.
  WriteFileBytes("title.csv", "NAME,\x1b]0;owned\x07\r\nSoup,x\r\n");
  // Read once before the three imports and compared after them, so a change made by any of the
  // refused files shows up.
  const std::string table = ReadFileBytes("RECIPE.DBF");
  struct Case {
    std::string file;
    std::string error;
  } cases[] = {
      {"recipes", "quillaby import: recipes: is a directory; nothing imported\n"},
      {"header.mmf",
       "quillaby import: header.mmf: no recipes found (MealMaster, JSON-LD or CSV); nothing "
       "imported\n"},
      {"title.csv",
       "quillaby import: title.csv:1: \"\\x1b]0;owned\\x07\" is not a field of the recipe table; "
       "nothing imported\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunCommand(TestFiles(), "import", {c.file});
    // The text is dropped, but the capture must be ended: googletest aborts when a second capture
    // starts while one is open.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
    EXPECT_EQ(code, 1) << c.file;
  }
  EXPECT_TRUE(ReadFileBytes("RECIPE.DBF") == table);
}

}  // namespace
}  // namespace quillaby
