/*
 * Regenerates the supplied tables in a scratch directory, then compares them byte for byte with
 * the committed copies and checks the recipe table's layout by opening it.
 */
#include <filesystem>

#include "gtest/gtest.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"
#include "tools/lib/recipe_schema.h"

namespace quillaby {
namespace {

TEST(DataFilesTest, CommittedTablesAreWhatTheGeneratorWrites) {
  ScratchDirectory dir;
  ASSERT_OK(WriteSuppliedTables(TestFiles(), dir.path()));
  for (const char* name : {"RECIPE.DBF", "TEMPDIR.DBF"}) {
    std::string committed = ReadFileBytes(std::string(QUILLABY_SOURCE_DIR) + "/data/" + name);
    // Two empty reads would compare equal, so an empty committed file has to fail here first.
    ASSERT_FALSE(committed.empty()) << name;
    EXPECT_TRUE(committed == ReadFileBytes(dir.path() + "/" + name)) << name;
  }
}

TEST(DataFilesTest, RecipeRecordIsTheScreensWidth) {
  ScratchDirectory dir;
  ASSERT_OK(WriteSuppliedTables(TestFiles(), dir.path()));
  std::unique_ptr<DbfTable> t;
  ASSERT_OK(DbfTable::Open(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", &t));
  EXPECT_EQ(t->record_length(), 1407u + 1);  // 1406 bytes of fields, the mark, TEST
  EXPECT_EQ(t->record_count(), 0u);
  ASSERT_EQ(t->fields().size(), 31u);
  // Sixteen ingredient fields fill positions 6 to 21, which puts the first method line at 22.
  EXPECT_EQ(t->fields()[6].name, "I1");
  EXPECT_EQ(t->fields()[22].name, "RECIPE1");
  EXPECT_EQ(t->fields()[22].width, 71);
}

}  // namespace
}  // namespace quillaby
