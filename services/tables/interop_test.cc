// Tables this program writes, read by an independent DBF reader (Debian's
// python3-dbfread through tools/dbf_check.py): the same fields, values and
// deletion marks.
#include <cstdio>
#include <filesystem>

#include "gtest/gtest.h"
#include "services/tables/work_area.h"
#include "tests/lib/scratch_directory.h"
#include "tests/lib/status_matchers.h"
#include "tests/lib/test_files.h"

namespace quillaby {
namespace {

// Runs the script through the shell and returns what it prints. Errors come in the same text
// through 2>&1 and the exit status is dropped, so a failed run shows as a view that lacks the
// expected lines. The path stands in single quotes and must hold none itself.
std::string IndependentView(const std::string& path) {
  std::string command = "/usr/bin/python3 " + std::string(QUILLABY_SOURCE_DIR) +
                        "/tools/dbf_check.py '" + path + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

// Pins the field list at its start, middle and end. COUNT right after TEST shows that TEST is the
// last field and that the table is supplied empty.
TEST(InteropTest, SuppliedTablesOpenInAnotherReader) {
  std::string view = IndependentView(std::string(QUILLABY_SOURCE_DIR) + "/data/RECIPE.DBF");
  std::string expected = "FIELD NUMBER N 4 0\nFIELD CODE C 4 0\nFIELD CAT C 50 0\n";
  EXPECT_EQ(view.substr(0, expected.size()), expected) << view;
  EXPECT_NE(view.find("FIELD RECIPE1 C 71 0\nFIELD RECIPE2 C 79 0\n"), std::string::npos);
  EXPECT_NE(view.find("FIELD TEST C 1 0\nCOUNT 0\n"), std::string::npos) << view;
  EXPECT_EQ(IndependentView(std::string(QUILLABY_SOURCE_DIR) + "/data/TEMPDIR.DBF"),
            "FIELD DATAPATH C 254 0\nCOUNT 0\n");
}

// Edits a copy with both indexes open, so that each Replace of NUMBER or CAT touches a key field,
// then checks the reader's view before and after PACK.
TEST(InteropTest, EditedAndPackedTableReadsTheSame) {
  ScratchDirectory dir;
  std::filesystem::copy_file(std::string(QUILLABY_SOURCE_DIR) + "/data/RECIPE.DBF", "RECIPE.DBF");
  FileLocator locator{TestFiles()};
  WorkArea area(locator);
  ASSERT_OK(area.Use("RECIPE"));
  ASSERT_OK(area.IndexOn("NUMBER", "REC-NO"));
  ASSERT_OK(area.IndexOn("CAT", "REC-SORT"));
  Status indexed = area.SetIndex({"REC-NO", "REC-SORT"});
  ASSERT_OK(indexed) << static_cast<int>(indexed.error_class()) << indexed.detail();
  const char* cats[] = {"Soup", "Caf\x82 au lait", "Pie", "Stew", "Bread"};  // 0x82: e acute
  for (int i = 0; i < 5; ++i) {
    ASSERT_OK(area.AppendBlank());
    ASSERT_OK(area.Replace("NUMBER", Value::Number(i + 1)));
    ASSERT_OK(area.Replace("CAT", Value::Character(cats[i])));
    // Ninety characters are more than the field holds; the view below must show 79.
    ASSERT_OK(area.Replace("RECIPE8", Value::Character(std::string(90, 'x'))));
  }
  ASSERT_OK(area.Goto(3));
  ASSERT_OK(area.Replace("NUMBER", Value::Number(9999)));
  ASSERT_OK(area.Delete());
  ASSERT_OK(area.Goto(4));
  ASSERT_OK(area.Delete());
  ASSERT_OK(area.Close());

  std::string view = IndependentView("RECIPE.DBF");
  // Five records appended to an empty table, less the two marked: COUNT leaves out deleted
  // records, though they are still listed with a *.
  EXPECT_NE(view.find("COUNT 3\n"), std::string::npos) << view;
  // `cat` as the reader prints it, `width` the bytes it takes in the field.
  auto record = [](char mark, const std::string& number, const std::string& cat, size_t width) {
    // CAT is 50 bytes wide and its blanks are counted in the file's bytes: the accented name takes
    // 12 there but 13 in UTF-8, so 38 blanks follow.
    return "RECORD " + std::string(1, mark) + number + "|    |" + cat +
           std::string(50 - width, ' ') + "|";
  };
  auto plain = [&](char mark, const std::string& number, const std::string& cat) {
    return record(mark, number, cat, cat.size());
  };
  // The cp437 byte comes back as the same character, in UTF-8.
  EXPECT_NE(view.find(record(' ', "   2", "Caf\xc3\xa9 au lait", 12)), std::string::npos) << view;
  EXPECT_NE(view.find(plain('*', "9999", "Pie")), std::string::npos) << view;
  EXPECT_NE(view.find(plain('*', "   4", "Stew")), std::string::npos) << view;
  EXPECT_NE(view.find("|" + std::string(79, 'x') + "| \n"), std::string::npos) << view;

  ASSERT_OK(area.Use("RECIPE"));
  ASSERT_OK(area.Pack());
  ASSERT_OK(area.Close());
  view = IndependentView("RECIPE.DBF");
  EXPECT_NE(view.find("COUNT 3\n"), std::string::npos) << view;
  // COUNT was 3 before PACK too, so it is the missing marks and the missing Stew that show the
  // records are gone.
  EXPECT_EQ(view.find("RECORD *"), std::string::npos) << view;
  EXPECT_NE(view.find(plain(' ', "   5", "Bread")), std::string::npos) << view;
  EXPECT_EQ(view.find("Stew"), std::string::npos) << view;
}

}  // namespace
}  // namespace quillaby
