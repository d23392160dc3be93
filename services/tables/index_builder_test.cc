#include "services/tables/index_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/tables/work_area.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

// The index files INDEX ON writes, prepared together or each on its own,
// are the same bytes: equal keys, bytes above 127, negative numbers, marked
// records among them.
TEST(IndexBuilderTest, PreparedIndexesAreTheFilesIndexOnWrites) {
  ScratchDirectory dir;
  const std::vector<FieldInfo> fields = {{"NUMBER", 'N', 6, 2}, {"CAT", 'C', 12, 0}};
  ASSERT_OK(DbfTable::Create(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", fields, {1986, 9, 29}));
  FileLocator locator{TestFiles()};
  auto build = [&](bool together, std::string* numbers, std::string* cats) {
    WorkArea area(locator);
    ASSERT_OK(area.Use("RECIPE"));
    if (together) area.PrepareIndexes({{"NUMBER", "REC-NO"}, {" CAT ", "REC-SORT"}});
    ASSERT_OK(area.IndexOn("NUMBER", "REC-NO"));
    ASSERT_OK(area.IndexOn(" CAT ", "REC-SORT"));
    ASSERT_OK(area.Close());
    *numbers = ReadFileBytes("REC-NO.NTX");
    *cats = ReadFileBytes("REC-SORT.NTX");
  };
  {
    WorkArea area(locator);
    ASSERT_OK(area.Use("RECIPE"));
    // Keys alike in their first eight bytes but not after them, or only in the eighth.
    const char* cats[] = {"Soup",
                          "SOUP",
                          "\x82"
                          "clair",
                          "Main dish 2",
                          "",
                          "Main dish 1",
                          "\xFF",
                          "pie",
                          "Main dish 2",
                          "Main dish",
                          "Stews 02",
                          "Stews 01"};
    for (int i = 0; i < 300; ++i) {
      ASSERT_OK(area.AppendBlank());
      ASSERT_OK(area.Replace("NUMBER", Value::Number((i * 37 % 101) - 50.25)));
      ASSERT_OK(area.Replace("CAT", Value::Character(cats[i % 12])));
      if (i % 7 == 0) {
        ASSERT_OK(area.Delete());
      }
    }
  }
  std::string alone_numbers, alone_cats, together_numbers, together_cats;
  build(false, &alone_numbers, &alone_cats);
  build(true, &together_numbers, &together_cats);
  EXPECT_EQ(together_numbers, alone_numbers);
  EXPECT_EQ(together_cats, alone_cats);
  EXPECT_GT(alone_cats.size(), 300u * 12);
}

// What was prepared is dropped when the table changes before INDEX ON.
TEST(IndexBuilderTest, AnEditBeforeIndexOnIsIndexed) {
  ScratchDirectory dir;
  const std::vector<FieldInfo> fields = {{"CAT", 'C', 4, 0}};
  ASSERT_OK(DbfTable::Create(TestFiles(), "RECIPE.DBF", "RECIPE.DBF", fields, {1986, 9, 29}));
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  ASSERT_OK(area.Use("RECIPE"));
  for (const char* cat : {"B", "A"}) {
    ASSERT_OK(area.AppendBlank());
    ASSERT_OK(area.Replace("CAT", Value::Character(cat)));
  }
  area.PrepareIndexes({{"CAT", "REC-SORT"}});
  ASSERT_OK(area.Goto(2));
  ASSERT_OK(area.Replace("CAT", Value::Character("C")));
  ASSERT_OK(area.IndexOn("CAT", "REC-SORT"));
  EXPECT_EQ(area.recno(), 1u);  // B, then C
  ASSERT_OK(area.Skip(1));
  EXPECT_EQ(area.recno(), 2u);
}

}  // namespace
}  // namespace quillaby
